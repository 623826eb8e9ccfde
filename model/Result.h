// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outcome of every step that can fail: a computation, a record check, a database read or
// write, a file read or written, a document read. A Result holds the step's value, or a failure:
// one sentence for the user, the field at fault where there is one (a column name such as
// "logKow" or "Area (Tank 0)") and what kind of failure it is (a value that breaks a rule, a file
// that another program holds, or any other). It follows std::expected, which g++ 12 lacks.
//
// The model speaks std::string (Result, Failure); the Qt layers use the same template with
// QString (QResult, QFailure in core/QResult.h). A step that only succeeds or fails has the value
// type void.

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

enum class FailureKind {
    Failed,          // the step could not be done: message says why
    ImpossibleValue, // a value breaks an entry rule or is not what its field holds: field names it
    Busy             // another program holds the file; the same step may succeed later
};

template <class Text> struct BasicFailure {
    Text message; // one sentence for the user
    Text field{}; // the field at fault; empty when the failure is not about one field
    FailureKind kind = FailureKind::Failed;

    bool busy() const { return kind == FailureKind::Busy; }
    bool impossibleValue() const { return kind == FailureKind::ImpossibleValue; }

    // A value of field that breaks its rule or is not what the field holds.
    static BasicFailure refusedValue(Text message, Text field = {})
    {
        return {std::move(message), std::move(field), FailureKind::ImpossibleValue};
    }
    // A file that another program holds.
    static BasicFailure fileBusy(Text message)
    {
        return {std::move(message), {}, FailureKind::Busy};
    }
};

// A value of T, or an error of E (BasicFailure for every routine of the program). Success
// converts implicitly from a T (or from {} when T is void), failure from an E.
template <class T, class E> class [[nodiscard]] Expected {
public:
    Expected() requires std::is_default_constructible_v<T>
    = default;
    Expected(T value) : m_value(std::move(value)) {}
    Expected(E error) : m_error(std::move(error)) {}

    bool has_value() const { return !m_error.has_value(); }
    bool ok() const { return has_value(); }
    explicit operator bool() const { return has_value(); }

    // The value; on failure the type's empty value (no record, no names), never a part of one.
    // A temporary result gives its value whole, so that a reference to it outlives the result.
    const T& value() const& { return m_value; }
    T& value() & { return m_value; }
    T value() && { return std::move(m_value); }
    T value() const&& { return m_value; }
    const T& operator*() const& { return m_value; }
    T& operator*() & { return m_value; }
    T operator*() && { return std::move(m_value); }
    T operator*() const&& { return m_value; }
    const T* operator->() const { return &m_value; }
    T* operator->() { return &m_value; }
    template <class U> T value_or(U&& fallback) const
    {
        return has_value() ? m_value : static_cast<T>(std::forward<U>(fallback));
    }

    // The failure; only when there is one.
    const E& error() const
    {
        assert(m_error.has_value());
        return *m_error;
    }

    // What a failure says, where E is a BasicFailure: empty texts on success.
    auto message() const { return m_error ? m_error->message : decltype(m_error->message){}; }
    auto field() const { return m_error ? m_error->field : decltype(m_error->field){}; }
    bool busy() const { return m_error && m_error->busy(); }
    bool impossibleValue() const { return m_error && m_error->impossibleValue(); }

private:
    T m_value{};
    std::optional<E> m_error;
};

template <class E> class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;
    Expected(E error) : m_error(std::move(error)) {}

    bool has_value() const { return !m_error.has_value(); }
    bool ok() const { return has_value(); }
    explicit operator bool() const { return has_value(); }

    const E& error() const
    {
        assert(m_error.has_value());
        return *m_error;
    }

    auto message() const { return m_error ? m_error->message : decltype(m_error->message){}; }
    auto field() const { return m_error ? m_error->field : decltype(m_error->field){}; }
    bool busy() const { return m_error && m_error->busy(); }
    bool impossibleValue() const { return m_error && m_error->impossibleValue(); }

private:
    std::optional<E> m_error;
};

// The value when status (a step that gathered its failure as it went) succeeded, else status's
// failure.
template <class T, class E> Expected<T, E> WithStatus(const Expected<void, E>& status, T value)
{
    if (!status)
        return status.error();
    return Expected<T, E>(std::move(value));
}

// Whether a step succeeded, without its value.
template <class T, class E> Expected<void, E> StatusOf(const Expected<T, E>& result)
{
    if (!result)
        return result.error();
    return {};
}

template <class T, class Text> using BasicResult = Expected<T, BasicFailure<Text>>;

using Failure = BasicFailure<std::string>;
template <class T = void> using Result = BasicResult<T, std::string>;
