// SPDX-License-Identifier: GPL-3.0-or-later
// The message catalogue: the texts and styles of the message boxes.

#include "core/modErrOps.h"

#include <gtest/gtest.h>

TEST(MessageCatalogue, MultiLineTextsAndStyles)
{
    MessageCatalogue c;
    modErrOps::LoadMessageCatalogue(c);
    EXPECT_EQ(c.StyleWarning, "48");
    EXPECT_EQ(c.StyleInformation, "64");
    EXPECT_EQ(c.StyleQuestion, "33");
    EXPECT_EQ(c.MsgExponentTooLarge, "The absolute value of the exponent\r\n  of the entered "
                                     "value is too large.\r\n Please enter a reasonable value.");
    EXPECT_EQ(c.MsgLogKowBounds, "The value entered for the Log Kow is\r\noutside reasonable "
                                 "bounds.\r\nPlease input a value between -3 and +12.");
    EXPECT_EQ(c.MsgNameInUse, "This name is already in use.  Please enter a different name.");
    EXPECT_EQ(c.TitleNonFraction, "Non-Fraction Value.");
}
