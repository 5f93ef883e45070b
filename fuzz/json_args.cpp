// The JSON reader and every argument reader a command declares, on the value
// of each key of a call's argument object, as the dispatcher reads them.
#include "app/args.hpp"
#include "fuzz_support.hpp"
#include "inspiration/board_records.hpp"
#include "inspiration/idea_records.hpp"
#include "tasks/task_inputs.hpp"
#include "tasks/task_validate.hpp"

namespace {

using namespace vq;

template <class... Kinds>
void read_all(std::string_view key, const Payload& payload) {
  (static_cast<void>(read_arg<Kinds>("fuzz", key, payload)), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = parse_json(fuzz::as_text(data, size));
  if (!parsed) return 0;
  // What is written reads back as the same tree.
  auto again = parse_json(to_compact(*parsed));
  fuzz::require(again.ok() && *again == *parsed, "compact form reads back");
  static_cast<void>(to_pretty(*parsed));

  Payload payload{*parsed};
  std::vector<std::string> keys;
  if (parsed->is_object())
    for (auto it = parsed->begin(); it != parsed->end(); ++it) keys.push_back(it.key());
  keys.push_back("absent");
  for (const auto& key : keys) {
    read_all<arg::Text, arg::OptText, arg::Id, arg::Ids, arg::Flag, arg::Integer, arg::OptInteger, arg::Number,
             arg::Texts, arg::OptTexts, arg::Raw, arg::Record<TaskInput>, arg::Record<TaskPatch>,
             arg::Record<OccurrenceInput>, arg::Record<FolderInput>, arg::Record<Block>, arg::Record<BlockPatch>,
             arg::OptRecords<LinkInput>, arg::Records<TaskLinkMaterial>>(key, payload);
    if (auto text = read_arg<arg::Text>("fuzz", key, payload)) {
      static_cast<void>(validate_date(*text));
      static_cast<void>(validate_time(*text));
    }
  }
  return 0;
}
