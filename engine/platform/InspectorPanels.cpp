/*
 * Draws the inspector's tabs from the live world and turns what the user changes into queued
 * edits. Drawing only reads the world: check boxes, typed fields and the time scale are stored
 * here until ApplyEdits runs them in order. An edit names its object by serial and its component
 * and field by name instead of holding pointers, so one whose target has gone by then is logged
 * and dropped.
 */
#include "engine/platform/InspectorPanels.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrameStageHistory.h"
#include "engine/runner/StateDump.h"
#include "engine/store/PrefStore.h"

namespace eng {
namespace {

class FieldList : public FieldVisitor {
 public:
  // The names are kept as the pointers Reflect passed, without copying their text, so a list is
  // filled and read within one component's drawing.
  std::vector<std::pair<const char*, FieldRef>> fields;

 protected:
  void Visit(const char* name, FieldRef ref) override { fields.emplace_back(name, ref); }
};

std::string ValueText(const PrefStore::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  // The JSON text keeps small values that std::to_string would cut at six decimals: 0.0000001
  // would show as 0.000000.
  if (const float* f = std::get_if<float>(&v)) return nlohmann::json(*f).dump();
  return std::get<std::string>(v);
}

const char* TypeText(const PrefStore::Value& v) {
  if (std::holds_alternative<int>(v)) return "int";
  return std::holds_alternative<float>(v) ? "float" : "string";
}

}  // namespace

void InspectorPanels::Draw(World& world, const FrameStageHistory& frames) {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  // Position and size are only starting values; once the user has moved or resized the window,
  // ImGui keeps their layout.
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(std::min(480.0f, screen.x - 16), screen.y * 0.6f),
                           ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector (F1)") && ImGui::BeginTabBar("tabs")) {
    if (ImGui::BeginTabItem("Scene")) {
      SceneTab(world);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Store")) {
      StoreTab(world);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Frame")) {
      FrameTab(frames);
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  // End is due even when Begin returns false for a collapsed window, as EndChild is for
  // BeginChild; the tab calls are closed only when their Begin returned true.
  ImGui::End();
}

void InspectorPanels::SceneTab(World& world) {
  ImGui::Text("scene %d \"%s\", frame %llu", world.sceneIndex(), world.sceneName().c_str(),
              static_cast<unsigned long long>(world.time().frameCount));
  // The field works on a copy, so the world keeps its scale until ApplyEdits has checked the new
  // one.
  float scale = world.time().timeScale;
  if (ImGui::InputFloat("time scale", &scale, 0.0f, 0.0f, "%.3g",
                        ImGuiInputTextFlags_EnterReturnsTrue)) {
    EditTimeScale(scale);
  }
  const float height = ImGui::GetContentRegionAvail().y * 0.5f;
  if (ImGui::BeginChild("tree", ImVec2(0, height), true)) {
    for (const auto& o : world.objects()) {
      // Only roots start here, since Tree reaches the children itself; without the parent test a
      // child would be listed twice.
      if (!o->parent() && !o->isTemplate() && !o->destroyed()) Tree(*o);
    }
  }
  ImGui::EndChild();
  if (ImGui::BeginChild("components", ImVec2(0, 0), true)) Components(world);
  ImGui::EndChild();
}

void InspectorPanels::Tree(SceneObject& object) {
  // Every row uses the same labels, so the serial on the ID stack is what tells one object's check
  // box and node from another's.
  ImGui::PushID(static_cast<int>(object.serial()));
  bool active = object.activeSelf();
  // The box shows the object's own flag, and the queued value is the flag after the click. The
  // empty component name marks it as an active-flag edit.
  if (ImGui::Checkbox("##active", &active)) edits_.push_back({object.serial(), "", "", active});
  ImGui::SameLine();
  const auto& children = object.transform().children();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (object.serial() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
  // Grey also covers an object whose own box is ticked under an inactive parent. The same test
  // guards the pop below, and the two agree because a click here only queues its change.
  if (!object.activeInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
  const bool open = ImGui::TreeNodeEx("node", flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // This asks about the last item drawn, so it has to stay between the node and its children.
  if (ImGui::IsItemClicked()) selected_ = object.serial();
  if (open) {
    for (Transform* child : children) {
      if (!child->object().destroyed()) Tree(child->object());
    }
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void InspectorPanels::Components(World& world) {
  // The selection is a serial looked up again on each draw, so no pointer to a removed object is
  // kept; a failed lookup shows the prompt.
  SceneObject* object = FindObject(world, "#" + std::to_string(selected_));
  if (!object) {
    ImGui::TextUnformatted("select an object");
    return;
  }
  ImGui::Text("#%llu %s", static_cast<unsigned long long>(object->serial()),
              object->Path().c_str());
  int index = 0;
  for (const auto& c : object->components()) {
    if (c->destroyed()) continue;
    // The index keeps two components of the same type apart, as well as equal field names in
    // different components.
    ImGui::PushID(index++);
    bool enabled = c->enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) {
      edits_.push_back({object->serial(), c->TypeName(), "", enabled});
    }
    ImGui::SameLine();
    if (ImGui::CollapsingHeader(c->TypeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
      FieldList list;
      c->Reflect(list);
      for (const auto& [name, ref] : list.fields) {
        // ImGui keeps the text being typed itself; this copy only takes it on Enter.
        std::string text = FieldToJson(ref).dump();
        // The value is shown and typed as JSON, so a string field appears in its quotes. The name
        // is both the label and the ID within this component.
        if (ImGui::InputText(name, &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
          edits_.push_back({object->serial(), c->TypeName(), name, ParseValue(text)});
        }
      }
    }
    ImGui::PopID();
  }
}

void InspectorPanels::StoreTab(World& world) {
  // EndTable may only follow a BeginTable that returned true, hence the early return.
  if (!ImGui::BeginTable("store", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) return;
  ImGui::TableSetupColumn("key");
  ImGui::TableSetupColumn("type");
  ImGui::TableSetupColumn("value");
  ImGui::TableHeadersRow();
  for (const PrefStore::Entry& e : world.store().Entries()) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(e.key.c_str());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(TypeText(e.value));
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(ValueText(e.value).c_str());
  }
  ImGui::EndTable();
}

void InspectorPanels::FrameTab(const FrameStageHistory& frames) {
  using History = FrameStageHistory;
  float total = 0.0f;
  // The rows include the store's commit and the time between frames, so the sum covers the whole
  // frame: averages of 3 ms in the stages, 1 in the store and 12 between give 16.00 ms.
  for (size_t row = 0; row < History::kRows; ++row)
    total += frames.average(row);
  ImGui::Text("%.2f ms a frame over the last %d frames", total, History::kHistory);
  for (size_t row = 0; row < History::kRows; ++row) {
    const auto& history = frames.history(row);
    const float peak = *std::max_element(history.begin(), history.end());
    char overlay[64];
    std::snprintf(overlay, sizeof overlay, "%.2f ms", frames.average(row));
    // The offset starts the plot at the oldest sample: with newest at 10 it is 11, and at 239 it
    // wraps to 0. The scale reaches at least 1 ms, so a row peaking at 0.02 ms stays flat while
    // one peaking at 5 fills its height.
    ImGui::PlotLines(History::Name(row), history.data(), History::kHistory,
                     (frames.newest() + 1) % History::kHistory, overlay, 0.0f, std::max(peak, 1.0f),
                     ImVec2(0, 32));
  }
}

void InspectorPanels::ApplyEdits(World& world) {
  for (const Edit& e : edits_) {
    SceneObject* object = FindObject(world, "#" + std::to_string(e.object));
    // A null c means either that the edit names no component or that the component was not found;
    // the next test tells the two apart.
    Component* c = object && !e.component.empty() ? FindComponent(*object, e.component) : nullptr;
    if (!object || (!e.component.empty() && !c)) {
      Log::Write("inspector: the object edited is gone");
    } else if (e.component.empty()) {
      // get<bool> throws on any other JSON type; edits without a component or field name come from
      // the check boxes, which store a bool.
      object->SetActive(e.value.get<bool>());
    } else if (e.field.empty()) {
      c->SetEnabled(e.value.get<bool>());
    } else if (auto ref = FindField(*c, e.field); !ref || !SetField(*ref, e.value)) {
      Log::Write("inspector: " + e.component + "." + e.field + " cannot take " + e.value.dump());
    }
  }
  edits_.clear();
  if (timeScale_ && ValidTimeScale(*timeScale_)) {
    world.time().timeScale = *timeScale_;
  } else if (timeScale_) {
    Log::Write("inspector: the time scale must be from 0 to " +
               std::to_string(static_cast<int>(kMaxTimeScale)) + ", not " +
               nlohmann::json(*timeScale_).dump());
  }
  // Cleared whether taken or refused, so a bad value is logged once and an accepted one does not
  // override later changes to the scale.
  timeScale_.reset();
}

}  // namespace eng
