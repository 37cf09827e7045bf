/*
 * Checks three helpers with tables of inputs: a search by name through an object tree, a substring
 * that takes negative starts, and a parser for HTML colour codes. The tables include the failing
 * inputs, for which the result is null, a shortened or empty text with one logged error, or a
 * colour left as it was.
 */
#include "frame/rect_extension.h"

#include "frame_world.h"
#include "platform/engine/log.h"

using dispeller::RectExtension;
using engine::GameObject;

namespace {

class RectExtensionTest : public FrameWorld {};

TEST_F(RectExtensionTest, FindAllSearchesDepthFirstPreOrder) {
  GameObject* root = GameObject::Create("Root");
  GameObject* plain = GameObject::Create("Plain", root);
  GameObject* leaf = GameObject::Create("Leaf", plain);
  GameObject* panel = GameObject::Create("Panel", root);
  GameObject* deep = GameObject::Create("Fitter", panel);
  GameObject::Create("Fitter", root);  // a later direct child loses to the deeper earlier one
  panel->SetActive(false);             // inactive objects are searched too
  struct Case {
    const GameObject* from;
    const char* name;
    const GameObject* found;
  };
  // The search covers descendants only, so "Root" is not found from the root itself. A null start
  // gives null.
  for (Case c :
       {Case{root, "Fitter", deep}, Case{root, "Leaf", leaf}, Case{plain, "Fitter", nullptr},
        Case{root, "Root", nullptr}, Case{nullptr, "Fitter", nullptr}})
    EXPECT_EQ(RectExtension::FindAll(c.from, c.name), c.found) << c.name;
}

TEST_F(RectExtensionTest, SubStringCountsNegativeStartsFromTheEnd) {
  struct Case {
    const char* text;
    int start, length;
    const char* result;
    bool error;
  };
  // A negative start is added to the last index, not to the length: for "abcdef", -2 gives 5 - 2 =
  // 3 and so "de", and -1 is the last character but one. Positions count characters, not bytes. A
  // length past the end is cut to what is there, and still logs an error.
  const Case cases[] = {
      {"abcdef", -2, 2, "de", false},   {"abcdef", 1, 3, "bcd", false},
      {"abcdef", -1, 1, "e", false},    {"abcdef", 0, 6, "abcdef", false},
      {"一二三四", -1, 1, "三", false}, {"一二三四", 1, 2, "二三", false},
      {"abc", 2, 5, "c", true},         {"abc", -9, 1, "", true},
      {"abc", 1, -1, "", true},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the error count belongs to that case alone.
    engine::LogCapture capture;
    EXPECT_EQ(RectExtension::SubString(c.text, c.start, c.length), c.result)
        << c.text << " " << c.start;
    EXPECT_EQ(capture.Errors().size(), c.error ? 1u : 0u) << c.text << " " << c.start;
  }
}

TEST_F(RectExtensionTest, CodeToColorParsesHtmlCodes) {
  struct Case {
    const char* code;
    bool parsed;
    engine::Color color;
  };
  // Differs from every parsed colour in the table, so a refused code that wrote even one component
  // would show.
  const engine::Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
  const Case cases[] = {
      {"#00D4FF", true, {0, 212 / 255.0f, 1, 1}},
      {"#ff000080", true, {1, 0, 0, 128 / 255.0f}},
      {"#FFF", true, {1, 1, 1, 1}},
      {"00D4FF", false, untouched},
      {"#00D4F", false, untouched},
      {"#GG0000", false, untouched},
      {"", false, untouched},
  };
  for (const Case& c : cases) {
    engine::Color color = untouched;
    EXPECT_EQ(RectExtension::CodeToColor(engine::Color::white(), color, c.code), c.parsed)
        << c.code;
    EXPECT_FLOAT_EQ(color.r, c.color.r) << c.code;
    EXPECT_FLOAT_EQ(color.g, c.color.g) << c.code;
    EXPECT_FLOAT_EQ(color.b, c.color.b) << c.code;
    EXPECT_FLOAT_EQ(color.a, c.color.a) << c.code;
  }
}

}  // namespace
