#include "ParameterList.h"

#include <algorithm>

#include "TextUtil.h"

namespace data {

std::optional<std::string> ParameterList::Find(const std::string& name) const {
    for (const auto& line : lines_)
        if (EqualsIgnoreCase(line.name, name)) return line.value;
    return std::nullopt;
}

std::string ParameterList::Value(const std::string& name) const { return Find(name).value_or(std::string()); }

void ParameterList::Set(const std::string& name, const std::string& value) {
    for (auto& line : lines_) {
        if (EqualsIgnoreCase(line.name, name)) {
            line.value = value;
            return;
        }
    }
    lines_.push_back({name, value});
}

void ParameterList::Remove(const std::string& name) {
    std::erase_if(lines_, [&](const Line& line) { return EqualsIgnoreCase(line.name, name); });
}

void ParameterList::AddText(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        Add(text, {});
    else
        Add(text.substr(0, equals), text.substr(equals + 1));
}

std::vector<std::string> ParameterList::Text() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& line : lines_) out.push_back(line.name + "=" + line.value);
    return out;
}

}  // namespace data
