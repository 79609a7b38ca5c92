#pragma once
// What each function of an animation's script plays: the frames of its
// "frames{...}" list (numbers from 1), the delay it sets and whether it
// loops, read from the script text the generator writes.
#include <map>
#include <regex>
#include <string>
#include <vector>

struct PlayedFrames {
  std::vector<int> frames;
  int delay_ms = 16;
  bool loops = false;
};

// A function's body runs to the next function (the XML reader joins the
// script's lines).
inline std::map<std::string, PlayedFrames> ReadPlayedFrames(const std::string& script) {
  std::map<std::string, PlayedFrames> functions;
  const std::regex delay(R"(delay\((\d+)\))"), list(R"(frames\{([0-9,]+)\})");
  for (size_t at = script.find("function "); at != std::string::npos;) {
    const size_t name_start = at + 9, open = script.find('(', name_start);
    if (open == std::string::npos) break;
    at = script.find("function ", open);
    PlayedFrames& played = functions[script.substr(name_start, open - name_start)];
    const std::string body = script.substr(open, at == std::string::npos ? std::string::npos : at - open);
    std::smatch match;
    if (std::regex_search(body, match, delay)) played.delay_ms = std::stoi(match[1]);
    played.loops = body.find("while true") != std::string::npos;
    if (!std::regex_search(body, match, list)) continue;
    const std::string numbers = match[1];
    for (size_t start = 0; start < numbers.size();) {
      const size_t comma = numbers.find(',', start);
      played.frames.push_back(std::stoi(numbers.substr(start, comma - start)));
      start = comma == std::string::npos ? numbers.size() : comma + 1;
    }
  }
  return functions;
}
