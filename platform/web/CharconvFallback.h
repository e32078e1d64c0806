#pragma once
// Floating-point text conversions with the results of the desktop's std::to_chars and
// std::from_chars, for a C++ library that converts integers only (the wasm toolchain's). The
// wasm build's <charconv> puts them into std; tests hold them against the desktop's.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace platform::charconv {

template <class T>
T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

template <class T>
std::to_chars_result ShortestChars(char* first, char* last, T value) {
    std::string out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        out = std::signbit(value) ? "-0" : "0";
    } else {
        // The fewest significant digits that read back exactly.
        constexpr int MAX_DIGITS = sizeof(T) == sizeof(float) ? 9 : 17;
        char sci[64];
        for (int digits = 1; digits <= MAX_DIGITS; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (ReadBack<T>(sci) == value) break;
        }
        const char* p = sci;
        const bool negative = *p == '-';
        if (negative) ++p;
        std::string mantissa;
        for (; *p != 'e'; ++p)
            if (*p != '.') mantissa += *p;
        const int exponent = std::atoi(p + 1);
        const int count = static_cast<int>(mantissa.size());

        std::string scientific = mantissa.substr(0, 1);
        if (count > 1) scientific += "." + mantissa.substr(1);
        char exponentText[16];
        std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        scientific += exponentText;

        std::string fixed;
        if (exponent >= count - 1) {
            // A whole number is written with all its digits, as printf writes it.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = whole;
        } else if (exponent >= 0) {
            fixed = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                    mantissa.substr(static_cast<size_t>(exponent + 1));
        } else {
            fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
        }
        out = (negative ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
    }
    if (out.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

template <class T>
std::from_chars_result ReadChars(const char* first, const char* last, T& value) {
    // The general format: an optional minus, digits with an optional point and exponent, or
    // inf/nan. No leading blanks, no plus sign, no hexadecimal.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                       *p == 'I' || *p == 'n' || *p == 'N')) {
        return {first, std::errc::invalid_argument};
    }
    std::string text(first, last);
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        text.resize(static_cast<size_t>(p + 1 - first));
    char* end = nullptr;
    errno = 0;
    T parsed{};
    if constexpr (sizeof(T) == sizeof(float)) {
        parsed = std::strtof(text.c_str(), &end);
    } else {
        parsed = std::strtod(text.c_str(), &end);
    }
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
        return {ptr, std::errc::result_out_of_range};
    }
    value = parsed;
    return {ptr, std::errc()};
}

}  // namespace platform::charconv
