// Checks that an embedded file holds exactly the file's bytes, then a zero.
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

extern const unsigned char kEmbedToolSource[];
// Leaves out the closing zero, which therefore sits at index kEmbedToolSource_size.
extern const std::size_t kEmbedToolSource_size;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string embedded(reinterpret_cast<const char*>(kEmbedToolSource), kEmbedToolSource_size);
  // A file that cannot be opened yields no bytes, so the empty test fails it too. The explicit
  // length above keeps zero bytes inside the data in the comparison.
  if (bytes.empty() || bytes != embedded || kEmbedToolSource[kEmbedToolSource_size] != 0) {
    std::fprintf(stderr, "embedded bytes differ from %s\n", argv[1]);
    return 1;
  }
  return 0;
}
