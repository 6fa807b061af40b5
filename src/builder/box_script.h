#pragma once
// A script of the action language whose texts of the user stay apart from
// its code: each is one "{N}" argument that the assembler fills in as it is
// (TSWFButton::AddScript with values), so a comma, a parenthesis or a quote
// in a URL, a movie name or an answer never splits a statement.

#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

class TSWFButton;

class TBoxScript {
  public:
    TBoxScript& operator<<(std::string_view code) {
        text_ += code;
        return *this;
    }
    // The argument that stands for `value`.
    std::string Value(std::string value) {
        values_.push_back(std::move(value));
        return "{" + std::to_string(values_.size() - 1) + "}";
    }
    // "push(value);"
    TBoxScript& Push(std::string value) {
        return *this << "push(" << Value(std::move(value)) << ");";
    }
    // "url(value,,window);"
    TBoxScript& Url(std::string value, int window) {
        return *this << "url(" << Value(std::move(value)) << ",," << std::to_string(window) << ");";
    }
    void AddTo(TSWFButton& button) const;
    const std::string& Text() const { return text_; }
    const std::vector<std::string>& Values() const { return values_; }

  private:
    std::string text_;
    std::vector<std::string> values_;
};

}  // namespace vidlomar
