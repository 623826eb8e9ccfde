// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outcome of every step that can fail: a computation, a database operation, a file written,
// a record or document checked. ok is true on success; otherwise message is one sentence for the
// user, and busy says that another program held the file, so the same step may succeed later.
// The model speaks std::string; the Qt layers use the same type with QString.

#include <string>
#include <utility>

template <class Text> struct BasicOutcome {
    bool ok = true;
    Text message;
    bool busy = false;

    static BasicOutcome success() { return {}; }
    static BasicOutcome failure(Text message, bool busy = false)
    {
        return {false, std::move(message), busy};
    }
};

using Outcome = BasicOutcome<std::string>;
