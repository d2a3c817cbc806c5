#pragma once

#include <QString>
#include <optional>
#include <utility>

// An error a user must see: exactly one description, shown as an alert's informative text
// or printed by kelpad-cli.
struct UserError {
    QString description;
    friend bool operator==(const UserError&, const UserError&) = default;
};

// The outcome of an operation that can be refused: the value, or the error that refused it.
// Nothing throws across a module boundary; callers test ok() and read value() or error().
template <typename T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(UserError error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T* operator->() const { return &*value_; }
    const T& operator*() const { return *value_; }
    const UserError& error() const { return error_; }

private:
    std::optional<T> value_;
    UserError error_;
};
