// A whiteboard scene as the canvas page saves it and as an idea merge reads
// and rewrites it.
#include "fuzz_support.hpp"
#include "inspiration/idea_merge.hpp"

using namespace vq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto scene = parse_json(fuzz::as_text(data, size));
  if (!scene) return 0;
  constexpr std::string_view kOld = "11111111-1111-4111-8111-111111111111";
  constexpr std::string_view kNew = "22222222-2222-4222-8222-222222222222";
  Json copy = *scene;
  bool changed = repoint_idea_refs(copy, kOld, kNew);
  fuzz::require(changed == (copy != *scene), "a repoint reports exactly whether it changed the scene");
  // Pointing back restores what the scene held unless it named the new id itself.
  if (to_compact(*scene).find(kNew) == std::string::npos) {
    repoint_idea_refs(copy, kNew, kOld);
    fuzz::require(copy == *scene, "repoint is undone by the reverse repoint");
  }
  fuzz::require(parse_json(to_compact(copy)).ok(), "rewritten scene is JSON");
  return 0;
}
