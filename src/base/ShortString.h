#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// A byte string of at most N bytes that keeps its first N bytes whenever a longer value is
// assigned or appended. Every protocol text, name and path of the program is one of these, so
// a hostile server line can never grow a field past its declared size.
template <std::size_t N> class ShortString {
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 bytes");

public:
    static constexpr std::size_t Capacity = N;

    constexpr ShortString() = default;
    // Copies take the used bytes only: most texts are short, and strings are copied on every
    // line the program handles.
    constexpr ShortString(const ShortString& s) { assign(s.view()); }
    constexpr ShortString& operator=(const ShortString& s) {
        return &s == this ? *this : assign(s.view());
    }
    constexpr ShortString(std::string_view s) { assign(s); }
    constexpr ShortString(const char* s) { assign(std::string_view(s)); }
    template <std::size_t M> constexpr ShortString(const ShortString<M>& s) { assign(s.view()); }

    constexpr ShortString& operator=(std::string_view s) { return assign(s); }
    constexpr ShortString& operator=(const char* s) { return assign(std::string_view(s)); }
    template <std::size_t M> constexpr ShortString& operator=(const ShortString<M>& s) {
        return assign(s.view());
    }

    constexpr ShortString& assign(std::string_view s) {
        len_ = static_cast<std::uint8_t>(std::min(s.size(), N));
        std::copy_n(s.data(), len_, bytes_.begin());
        return *this;
    }

    constexpr ShortString& append(std::string_view s) {
        const std::size_t room = N - len_;
        const std::size_t n = std::min(s.size(), room);
        std::copy_n(s.data(), n, bytes_.begin() + len_);
        len_ = static_cast<std::uint8_t>(len_ + n);
        return *this;
    }
    constexpr ShortString& append(char c) { return append(std::string_view(&c, 1)); }

    constexpr ShortString& operator+=(std::string_view s) { return append(s); }
    constexpr ShortString& operator+=(const char* s) { return append(std::string_view(s)); }
    constexpr ShortString& operator+=(char c) { return append(c); }
    template <std::size_t M> constexpr ShortString& operator+=(const ShortString<M>& s) {
        return append(s.view());
    }

    constexpr std::size_t size() const { return len_; }
    constexpr std::size_t length() const { return len_; }
    constexpr bool empty() const { return len_ == 0; }
    constexpr const char* data() const { return bytes_.data(); }
    constexpr char* data() { return bytes_.data(); }
    constexpr char operator[](std::size_t i) const { return bytes_[i]; }
    constexpr char& operator[](std::size_t i) { return bytes_[i]; }
    constexpr char front() const { return bytes_[0]; }
    constexpr char back() const { return bytes_[len_ - 1]; }
    constexpr const char* begin() const { return bytes_.data(); }
    constexpr const char* end() const { return bytes_.data() + len_; }

    constexpr std::string_view view() const { return std::string_view(bytes_.data(), len_); }
    constexpr operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    // Sets the length directly, as a driver does when it fills the bytes in place.
    constexpr void resize(std::size_t n) { len_ = static_cast<std::uint8_t>(std::min(n, N)); }
    constexpr void clear() { len_ = 0; }
    // Removes `count` bytes from `pos` (0-based); out-of-range parts are ignored.
    constexpr void erase(std::size_t pos, std::size_t count = N) {
        if (pos >= len_)
            return;
        count = std::min(count, len_ - pos);
        std::copy(bytes_.begin() + pos + count, bytes_.begin() + len_, bytes_.begin() + pos);
        len_ = static_cast<std::uint8_t>(len_ - count);
    }
    constexpr bool starts_with(std::string_view s) const { return view().starts_with(s); }
    constexpr bool starts_with(char c) const { return len_ > 0 && bytes_[0] == c; }

    friend constexpr bool operator==(const ShortString& a, const ShortString& b) {
        return a.view() == b.view();
    }
    friend constexpr bool operator==(const ShortString& a, std::string_view b) {
        return a.view() == b;
    }

private:
    // Only the first len_ bytes are ever read; the rest are left as they are, so that making a
    // string does not clear all of its room.
    std::array<char, N> bytes_;
    std::uint8_t len_ = 0;
};

// The program's general string: 255 bytes, the longest a short string can be.
using String = ShortString<255>;

// Concatenation yields a full-size string, as every composition does; assigning the result to a
// shorter field cuts it there.
template <std::size_t N> String operator+(const ShortString<N>& a, std::string_view b) {
    String r(a.view());
    r.append(b);
    return r;
}
template <std::size_t N> String operator+(std::string_view a, const ShortString<N>& b) {
    String r(a);
    r.append(b.view());
    return r;
}
template <std::size_t N> String operator+(const ShortString<N>& a, const char* b) {
    return a + std::string_view(b);
}
template <std::size_t N> String operator+(const char* a, const ShortString<N>& b) {
    return std::string_view(a) + b;
}
template <std::size_t N, std::size_t M>
String operator+(const ShortString<N>& a, const ShortString<M>& b) {
    return a + b.view();
}
template <std::size_t N> String operator+(const ShortString<N>& a, char c) {
    String r(a.view());
    r.append(c);
    return r;
}

} // namespace base
