#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileChecker.h"

// Good exchange files (the generation's expected files) and ways to damage them.
namespace verificationtest {

std::filesystem::path GoldenFolder();  // tests/generation/data
std::string ReadBytes(const std::filesystem::path& file);

// The faults a file's bytes give, each as the report prints it with "F" for the file.
std::vector<std::string> FaultsOf(const std::string& fileName, const std::string& bytes);

using Damage = std::function<void(std::string& bytes)>;

// Line `number` (from 1, without its CR LF nor the byte-order mark) changed by `edit`.
Damage OnLine(int number, std::function<void(std::string& line)> edit);
// NeoGrid: field `field` (from 1) of line `number` set to `value`.
Damage SetField(int number, int field, std::string value);
// Mtrix: the characters from `position` (from 1) of line `number` replaced by `text`, as many as it holds.
Damage SetCharacters(int number, int position, std::string text);
Damage DeleteLine(int number);
// `text` as a new line before line `number`.
Damage InsertLine(int number, std::string text);
// Line `number` set to line `other`.
Damage CopyLine(int other, int number);
Damage SwapLines(int first, int second);

}  // namespace verificationtest
