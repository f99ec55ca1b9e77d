// The name a mistyped word most likely meant, for "did you mean" hints, and
// a list of names for an error that gives the valid ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrow::cli {

// The name closest to `word` (letters left out, added, changed or swapped,
// case ignored), or an empty text when none is close enough to suggest.
std::string NearestName(std::string_view word, const std::vector<std::string>& names);

// "; did you mean 'NAME'?" for the nearest name, else an empty text.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& names);

// "a, b, c" (names as they are, joined with commas).
std::string NameList(const std::vector<std::string>& names);

}  // namespace kestrow::cli
