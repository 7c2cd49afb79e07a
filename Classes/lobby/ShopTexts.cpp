#include "Classes/lobby/ShopTexts.h"

#include <cctype>

#include "Classes/frame/Utils.h"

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

namespace {

struct CurrencySign {
    const char* code;
    const char* sign;
    bool cents;  // shown with its hundredths; won and yen are whole
};
constexpr CurrencySign kSigns[] = {
    {"USD", "$", true},       {"EUR", "\u20AC", true},  {"GBP", "\u00A3", true},
    {"JPY", "\u00A5", false}, {"KRW", "\u20A9", false},
};

bool isAmount(const std::string& text) {
    bool digit = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digit = true;
        else if (c != '.' && c != ',')
            return false;
    }
    return digit;
}

}  // namespace

std::string shownStorePrice(const std::string& reported, const std::string& fallback) {
    if (reported.empty()) return fallback;
    const size_t space = reported.find(' ');
    if (space == std::string::npos || reported.find(' ', space + 1) != std::string::npos) return reported;
    std::string amount = reported.substr(0, space), code = reported.substr(space + 1);
    if (!isAmount(amount)) std::swap(amount, code);
    if (!isAmount(amount)) return reported;
    for (const CurrencySign& currency : kSigns) {
        if (code != currency.code) continue;
        if (currency.cents) return currency.sign + amount;
        std::string whole;
        for (char c : amount.substr(0, amount.find('.')))
            if (c != ',') whole += c;
        return currency.sign + Utils::convertToMoney(whole);
    }
    return reported;
}

}  // namespace shop_texts
