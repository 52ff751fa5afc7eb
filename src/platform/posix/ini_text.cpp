/*
 * Reads and edits INI text in memory without building a model of it: the text is cut into lines
 * that keep their own line breaks, so lines that are not changed are written back byte for byte.
 * Both functions find the first header of the section, compared by SameText after trimming, and
 * look only at the lines up to the next header of any name.
 */
#include "platform/posix/ini_text.h"

#include <optional>
#include <vector>

#include "base/text.h"

namespace px3 {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// One line of the file: its text and the line break that ended it (empty for a last line
// without one).
struct Line {
    std::string_view text;
    std::string_view lineBreak;
};

// Cuts at LF and moves a CR just before it into the line break: "a\r\nb" gives {"a", "\r\n"} and
// {"b", ""}. Empty text gives no lines, and text ending in a line break gives no empty last line.
std::vector<Line> SplitLines(std::string_view fileText) {
    std::vector<Line> lines;
    size_t begin = 0;
    while (begin < fileText.size()) {
        size_t end = fileText.find('\n', begin);
        if (end == std::string_view::npos) {
            lines.push_back({fileText.substr(begin), {}});
            break;
        }
        size_t textEnd = end;
        if (textEnd > begin && fileText[textEnd - 1] == '\r') {
            --textEnd;
        }
        lines.push_back(
            {fileText.substr(begin, textEnd - begin), fileText.substr(textEnd, end + 1 - textEnd)});
        begin = end + 1;
    }
    return lines;
}

// The name of a section header line ("[name]"), or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    // "[ Main ]" gives "Main"; a header without ']' takes the rest of the line, so "[Main" also
    // gives "Main".
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    const size_t close = trimmed.find(']');
    const size_t nameEnd = close == std::string_view::npos ? trimmed.size() : close;
    return Trim(trimmed.substr(1, nameEnd - 1));
}

bool IsSectionLine(std::string_view line, std::string_view section) {
    const std::optional<std::string_view> name = SectionName(line);
    return name && SameText(*name, section);
}

bool IsKeyLine(std::string_view line, std::string_view key) {
    // The key is the trimmed text before the first '='; a line without '=' never matches.
    const size_t equals = line.find('=');
    return equals != std::string_view::npos && SameText(Trim(line.substr(0, equals)), key);
}

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

}  // namespace

std::string SetIniValue(std::string_view fileText, std::string_view section, std::string_view key,
                        std::string_view value) {
    const std::vector<Line> lines = SplitLines(fileText);
    size_t index = 0;
    while (index < lines.size() && !IsSectionLine(lines[index].text, section)) {
        ++index;
    }
    std::string result;
    // A missing section goes at the end after a CR LF for a last line without one: "a=1" with
    // section S and k=v gives "a=1\r\n[S]\r\nk=v\r\n".
    if (index == lines.size()) {
        result = fileText;
        if (!result.empty() && result.back() != '\n') {
            result += kLineBreak;
        }
        result.append("[").append(section).append("]").append(kLineBreak);
        result += KeyLine(key, value);
        result += kLineBreak;
        return result;
    }

    // Within the section: replace the key's line, or remember where the section's last
    // non-blank line is to add the key after it.
    size_t insertAfter = index;
    std::optional<size_t> keyIndex;
    // The scan stops at the next header, so only the first section of that name is searched or
    // changed.
    for (size_t i = index + 1; i < lines.size() && !SectionName(lines[i].text); ++i) {
        if (IsKeyLine(lines[i].text, key)) {
            keyIndex = i;
            break;
        }
        if (!Trim(lines[i].text).empty()) {
            insertAfter = i;
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (keyIndex && i == *keyIndex) {
            // The key keeps the spelling the file gives it.
            result += KeyLine(Trim(line.text.substr(0, line.text.find('='))), value);
            result += line.lineBreak;
            continue;
        }
        result += line.text;
        result += line.lineBreak;
        if (!keyIndex && i == insertAfter) {
            // When the line to insert after is the last one and has no break, a CR LF first ends
            // it so the key starts its own line.
            if (line.lineBreak.empty()) {
                result += kLineBreak;
            }
            result += KeyLine(key, value);
            result += kLineBreak;
        }
    }
    return result;
}

std::string GetIniValue(std::string_view fileText, std::string_view section, std::string_view key) {
    const std::vector<Line> lines = SplitLines(fileText);
    size_t index = 0;
    while (index < lines.size() && !IsSectionLine(lines[index].text, section)) {
        ++index;
    }
    // With no such section, index equals the line count and the loop does not run, so the result
    // is empty.
    for (size_t i = index + 1; i < lines.size() && !SectionName(lines[i].text); ++i) {
        if (IsKeyLine(lines[i].text, key)) {
            // IsKeyLine matched, so '=' is present. `name = "a b" ` gives a b, while a lone `"` or
            // mismatched quotes stay as written.
            std::string_view value = Trim(lines[i].text.substr(lines[i].text.find('=') + 1));
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
    }
    return std::string();
}

}  // namespace px3
