// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TolvaCheckBox.h"

#include <QFocusEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor Back{255, 255, 0};
const QColor Fore{255, 0, 0};

QColor colourOf(char c)
{
    switch (c) {
    case 'G':
        return {128, 128, 128};
    case 'W':
        return {255, 255, 255};
    case 'K':
        return {0, 0, 0};
    case 'L':
        return {208, 208, 208};
    case 'F':
        return Fore;
    default:
        return Back;
    }
}

// The 13 by 13 box of a ticked three-dimensional control: G grey, W white, K black,
// L light grey, B BackColor, F ForeColor (the check mark).
const char* const TickedBox[13] = {
    "GGGGGGGGGGGGW", //
    "GKKKKKKKKKKLW", //
    "GKBBBBBBBBBLW", //
    "GKBBBBBBBFBLW", //
    "GKBBBBBBFFBLW", //
    "GKBFBBBFFFBLW", //
    "GKBFFBFFFBBLW", //
    "GKBFFFFFBBBLW", //
    "GKBBFFFBBBBLW", //
    "GKBBBFBBBBBLW", //
    "GKBBBBBBBBBLW", //
    "GLLLLLLLLLLLW", //
    "WWWWWWWWWWWWW", //
};

std::vector<std::string> picture(TolvaCheckBox& box)
{
    const QImage image = box.grab().toImage();
    std::vector<std::string> rows;
    for (int y = 0; y < 13; ++y) {
        std::string row;
        for (int x = 0; x < 13; ++x) {
            const QColor c = image.pixelColor(x, y);
            char found = '?';
            for (char k : std::string("GWKLFB")) {
                if (colourOf(k) == c)
                    found = k;
            }
            row += found;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> expected(const char* const rows[13], int appearance, bool ticked)
{
    std::vector<std::string> result;
    for (int y = 0; y < 13; ++y) {
        std::string row = rows[y];
        for (int x = 0; x < 13; ++x) {
            const bool edge = x < 2 || y < 2 || x > 10 || y > 10;
            if (!ticked && row[x] == 'F')
                row[x] = 'B';
            if (appearance == 0 && edge)
                row[x] = (x == 0 || y == 0 || x == 12 || y == 12) ? 'K' : 'B';
            if (appearance == 2 && edge)
                row[x] = 'B';
        }
        result.push_back(row);
    }
    return result;
}

struct BoxFixture {
    TolvaCheckBox box;
    BoxFixture()
    {
        box.setBackColor(Back);
        box.setForeColor(Fore);
        box.resize(13, 13);
    }
};

TEST(TolvaCheckBox, PixelsOfEachAppearanceAndValue)
{
    struct Case {
        int appearance;
        int value;
        bool ticked;
    };
    for (const Case c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, true}, Case{0, 0, false},
                         Case{2, 1, true}, Case{1, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.appearance << " " << c.value);
        BoxFixture f;
        f.box.setAppearance(c.appearance);
        f.box.setValue(c.value);
        EXPECT_EQ(picture(f.box), expected(TickedBox, c.appearance, c.ticked));
    }
}

TEST(TolvaCheckBox, ClickTogglesAndRaisesClickOnlyWhenEnabled)
{
    BoxFixture f;
    QSignalSpy clicks(&f.box, &TolvaCheckBox::Click);
    f.box.setValue(2);
    EXPECT_EQ(clicks.count(), 0); // setting the property raises nothing
    f.box.click();
    EXPECT_EQ(f.box.Value(), 0);
    f.box.click();
    EXPECT_EQ(f.box.Value(), 1);
    EXPECT_EQ(clicks.count(), 2);

    f.box.setEnabledState(false);
    EXPECT_FALSE(f.box.isEnabled());
    const auto before = picture(f.box);
    f.box.click();
    EXPECT_EQ(f.box.Value(), 1);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(picture(f.box), before);
    EXPECT_EQ(before, expected(TickedBox, 1, true)); // drawn as when enabled
}

TEST(TolvaCheckBox, FocusRectangleOnlyWithACaption)
{
    auto foreInCaptionArea = [](TolvaCheckBox& box) {
        const QImage image = box.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 14; x < image.width(); ++x)
                count += image.pixelColor(x, y) == Fore;
        return count;
    };
    auto focus = [](TolvaCheckBox& box, QEvent::Type type) {
        QFocusEvent event(type);
        QCoreApplication::sendEvent(&box, &event);
    };

    BoxFixture f;
    f.box.resize(60, 20);
    focus(f.box, QEvent::FocusIn);
    // Without a caption the focus mark goes around the box (see below), not over a caption.
    const QImage captionless = f.box.grab().toImage();
    for (int y = 0; y < captionless.height(); ++y)
        for (int x = 17; x < captionless.width(); ++x)
            ASSERT_NE(captionless.pixelColor(x, y), Fore) << x << "," << y;

    f.box.setCaption(QStringLiteral("Yes"));
    const int width = f.box.width(), height = f.box.height();
    const int dotted = foreInCaptionArea(f.box);
    // Every other pixel of the outline (16,0)-(width-8,height-2), so about half of its length.
    const int outline = 2 * ((width - 8 - 16) + (height - 2));
    EXPECT_GT(dotted, outline / 2 - 4);
    EXPECT_LT(dotted, outline / 2 + 4);
    const QImage focused = f.box.grab().toImage();
    EXPECT_EQ(focused.pixelColor(16, 0), Fore);
    EXPECT_EQ(focused.pixelColor(17, 0), Back);

    focus(f.box, QEvent::FocusOut);
    EXPECT_EQ(foreInCaptionArea(f.box), 0);
    EXPECT_EQ(f.box.grab().toImage().pixelColor(17, 0), Back);
}

TEST(TolvaCheckBox, SpaceActsAsAClickAndOtherKeysDoNot)
{
    BoxFixture f;
    QSignalSpy clicks(&f.box, &TolvaCheckBox::Click);
    QTest::keyClick(&f.box, Qt::Key_Space);
    EXPECT_EQ(f.box.Value(), 1);
    QTest::keyClick(&f.box, Qt::Key_Return);
    QTest::keyClick(&f.box, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(f.box.Value(), 1);
    QTest::keyClick(&f.box, Qt::Key_Space);
    EXPECT_EQ(f.box.Value(), 0);
    EXPECT_EQ(clicks.count(), 2);

    f.box.setEnabledState(false);
    QTest::keyClick(&f.box, Qt::Key_Space);
    EXPECT_EQ(f.box.Value(), 0);
    EXPECT_EQ(clicks.count(), 2);
}

TEST(TolvaCheckBox, WithoutACaptionTheFocusMarkGoesAroundTheBox)
{
    BoxFixture f;
    f.box.resize(f.box.sizeHint());
    ASSERT_EQ(f.box.size(), QSize(17, 17));
    auto focus = [&](QEvent::Type type) {
        QFocusEvent event(type);
        QCoreApplication::sendEvent(&f.box, &event);
        return f.box.grab().toImage();
    };
    auto onRing = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x)
                if (x == 0 || y == 0 || x == 16 || y == 16)
                    count += image.pixelColor(x, y) == Fore;
        return count;
    };
    f.box.setValue(1);
    const QImage focused = focus(QEvent::FocusIn);
    EXPECT_EQ(onRing(focused), 32); // every other pixel of the 64 around the box
    EXPECT_EQ(focused.pixelColor(0, 0), Fore);
    EXPECT_EQ(focused.pixelColor(1, 0), Back);
    // The box itself is drawn two pixels in, unchanged.
    EXPECT_EQ(focused.copy(2, 2, 13, 13).pixelColor(9, 3), Fore);
    EXPECT_EQ(focused.pixelColor(2, 2), QColor(128, 128, 128));

    EXPECT_EQ(onRing(focus(QEvent::FocusOut)), 0);
    f.box.setEnabledState(false);
    EXPECT_EQ(onRing(focus(QEvent::FocusIn)), 0);
}

} // namespace
