/*
 * Fills server texts in a single left-to-right pass that looks one character ahead. Inserted text
 * goes straight to the output and is not scanned again, so a "%" inside an argument stays as it
 * is.
 */
#include "Classes/lobby/ShopTexts.h"

namespace shop_texts {

std::string formatWithOne(const std::string& format, const std::string& argument) {
    std::string out;
    out.reserve(format.size() + argument.size());
    bool used = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // At the last character the look-ahead is '\0', so a trailing "%" matches no mark and is
        // copied.
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (format[i] == '%' && next == 's' && !used) {
            out += argument;
            used = true;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string formatWithInts(const std::string& format, const std::vector<int>& numbers) {
    std::string out;
    size_t used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (format[i] == '%' && next == 'd' && used < numbers.size()) {
            // With numbers {3}, "%d of %d" becomes "3 of %d".
            out += std::to_string(numbers[used++]);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace shop_texts
