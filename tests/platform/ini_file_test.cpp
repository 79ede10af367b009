/*
 * Checks that FileIniStore gives back what was written, using real files in a new folder for each
 * test. Reads and writes happen between open and close. The tests go through text, numbers, absent
 * keys and files, a damaged file written by hand, and what is left in the folder after a close.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ini_file.h"
#include "tests/support/harness.h"

namespace {

struct Folder {
  Folder() {
    path = (std::filesystem::temp_directory_path() / "cartasfc-ini-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer itself and creates the directory, so tests
    // running side by side do not share one.
    path = mkdtemp(path.data());
  }
  // Each test declares its Folder before the store, so the store is destroyed first and the folder
  // after it.
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

}  // namespace

TEST(SaveFileStore, EveryTextReadsBackCharacterForCharacter) {
  // Texts that INI syntax or a number parser could alter: comment signs, brackets, quotes, a final
  // backslash, line breaks, and digits such as 0042, which would lose its zeros if read as a
  // number.
  const std::string cases[] = {"  spaces at both ends  ",
                               "a=b=c",
                               "semi;colon",
                               "#hash",
                               "[section]",
                               "\"quoted\"",
                               "back\\slash\\",
                               "two\nlines\r\n",
                               "Ñandú Pingüino ⚽",
                               "",
                               "1234567890123456",
                               "0042",
                               "1e5",
                               "tab\there"};
  Folder f;
  {
    // This store is gone before the next one opens, so the values can only come from disk.
    platform::FileIniStore ini(f.path);
    ini.open("set.vkz");
    int n = 0;
    for (const auto& c : cases) ini.writeString("CONFIG", "k" + std::to_string(n++), c);
    ini.close();
  }
  platform::FileIniStore ini(f.path);
  ini.open("set.vkz");
  int n = 0;
  // The default "?" is none of the cases, so a lost key cannot pass for a stored value, not even
  // the empty one.
  for (const auto& c : cases)
    EXPECT_EQ(ini.readString("CONFIG", "k" + std::to_string(n++), "?"), c);
  ini.close();
}

TEST(SaveFileStore, NumbersReadBackAsWritten) {
  const double cases[] = {0, 1, -1, 100000, 2500.0, 1234567890123.0, 0.1, -3.75, 1e-9};
  Folder f;
  platform::FileIniStore ini(f.path);
  ini.open("set.vkz");
  int n = 0;
  for (double c : cases) ini.writeReal("PART", "n" + std::to_string(n++), c);
  ini.close();
  ini.open("set.vkz");
  n = 0;
  // Compared exactly, so the written form needs enough digits to restore the same double, as with
  // 0.1, which has no exact binary form.
  for (double c : cases) EXPECT_EQ(ini.readReal("PART", "n" + std::to_string(n++), 99), c);
  ini.close();
}

TEST(SaveFileStore, MissingKeysAndFilesGiveTheDefault) {
  Folder f;
  platform::FileIniStore ini(f.path);
  EXPECT_FALSE(ini.exists("set.vkz"));
  ini.open("set.vkz");
  EXPECT_EQ(ini.readReal("CONFIG", "dinero", 100000), 100000);
  EXPECT_EQ(ini.readString("CONFIG", "idJugador", "0"), "0");
  ini.close();
  EXPECT_FALSE(ini.exists("set.vkz"));  // a read creates no file
  ini.open("set.vkz");
  ini.writeReal("CONFIG", "fb", 1);
  ini.close();
  EXPECT_TRUE(ini.exists("set.vkz"));
  ini.remove("set.vkz");
  EXPECT_FALSE(ini.exists("set.vkz"));
}

TEST(SaveFileStore, ADamagedOrForeignFileReadsAsMissingKeys) {
  Folder f;
  {
    std::ofstream out(f.path + "/set.vkz", std::ios::binary);
    out << "garbage\x01\x02\xff\n[CONFIG\nidJugador=\"unterminated\n[CONFIG]\n"
           "dinero=12abc\nnivel=7\nnombre=\"ok\"\n=novalue\n\xfe\xfe[[[\n";
  }
  platform::FileIniStore ini(f.path);
  ini.open("set.vkz");
  EXPECT_EQ(ini.readString("CONFIG", "idJugador", "0"), "0");
  // A number followed by letters is rejected whole: the result is the default 5, not 12. The good
  // lines after it still count.
  EXPECT_EQ(ini.readReal("CONFIG", "dinero", 5), 5);
  EXPECT_EQ(ini.readReal("CONFIG", "nivel", 1), 7);
  EXPECT_EQ(ini.readString("CONFIG", "nombre", ""), "ok");
  ini.close();
}

TEST(SaveFileStore, ACloseLeavesNoTemporaryFileBehind) {
  Folder f;
  platform::FileIniStore ini(f.path);
  ini.open("set.vkz");
  ini.writeString("CONFIG", "idJugador", "57532026973");
  ini.close();
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(f.path)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}
