// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Result of model/Result.h with the Qt layers' text: a value, or a failure with its sentence,
// the field at fault and its kind.

#include "model/Result.h"

#include <QString>

using QFailure = BasicFailure<QString>;
template <class T = void> using QResult = BasicResult<T, QString>;
