// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the core says what went wrong, always with a kind (an enum class), never with a message:
//  - a check returns std::optional<Kind>: nothing when it passes, otherwise the kind that refuses;
//  - an operation that makes something returns Result<T, Kind>: the thing, or the kind why not;
//  - an outcome that carries more than a kind is a struct with its kind and the details beside it:
//    a transaction's status and answer (modbus::Transaction), a failed port's cause
//    (port::PortOpenFailure), a file's failure with its errno and path (kinds::FileError).
// The kind decides what a caller does; the text a person reads is looked up from the kind by the
// front end in its language (refusalText for the operator's input), so no code compares texts.

#include <optional>
#include <utility>

namespace kinds {

template <typename T, typename Kind> class Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Kind kind) : m_kind(kind) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_value; }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // Only meaningful when !ok().
    Kind kind() const { return m_kind; }

private:
    std::optional<T> m_value;
    Kind m_kind{};
};

} // namespace kinds
