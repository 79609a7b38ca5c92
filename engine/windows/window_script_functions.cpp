// The window system's script functions, in the order they are registered.
//
// "The current window" is the last entry of the build stack, "the top modal"
// the window manager's top modal window; names are looked up with
// TWindow::FindChild at any depth. Functions on widget classes that the
// engine does not have yet find no window of that class and act as for any
// other window.
#include <memory>

#include "engine/foundation/config.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/script/lua_function.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/lua_table.h"
#include "engine/script/script_binding.h"
#include "engine/script/script_message.h"
#include "engine/windows/button.h"
#include "engine/windows/flash_host.h"
#include "engine/windows/hot_key_labels.h"
#include "engine/windows/image.h"
#include "engine/windows/layered_window.h"
#include "engine/windows/lua_message_wrapper.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"

namespace {

// Null both before a window manager exists and while no modal is open, so callers test the result
// once for either case.
TModalWindow* TopModal() {
  TWindowManager* manager = GetWindowManager();
  return manager ? manager->GetTopModal() : nullptr;
}

bool StringToClipboard(const TString& text) {
  TPlatform* platform = TPlatform::Instance();
  return platform && platform->StringToClipboard(text);
}

uint32_t GetTimer() { return TPlatform::GetTimer(); }

// The number is clamped to 32 bits before it becomes the message type. The new message goes back
// to the caller through the returned pointer and is not posted here.
TMessage* CreateNamedMessage(double type, const TString& name) {
  return new TMessage(ClampToInt32(type), name);
}

TString GetLocalisedString(const TString& id, const TString& a1, const TString& a2, const TString& a3,
                           const TString& a4, const TString& a5) {
  // A leading '#' marks literal text: "#Play" gives "Play" without touching the string table. Any
  // other id is looked up with the five arguments, and kMissingString stands in when there is no
  // platform or table.
  if (id.CharAt(0) == '#') return id.Substr(1);
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(id, a1, a2, a3, a4, a5) : TString(kMissingString);
}

}  // namespace

// Functions bound with BindScriptFunction have typed parameters and results. Those bound raw
// receive the lua_State, read their own arguments from the stack and return the number of results
// they pushed. Member functions are bound together with this, so script calls act on this object's
// state, such as its movie. The script name can differ from the C++ one: IsEnabled reads a setting
// through GetSettingBool and has nothing to do with EnableWindow.
void TWindowScript::RegisterFunctions() {
  lua_State* L = GetState();
  BindScriptFunction(L, "PostCreate", this, &TWindowScript::PostCreate);
  BindScriptFunction(L, "GetLabel", this, &TWindowScript::GetLabel);
  BindScriptFunction(L, "_RegisterHotkey", this, &TWindowScript::RegisterHotkey);
  BindScriptFunction(L, "SetLabel", this, &TWindowScript::SetLabel);
  BindScriptFunction(L, "TagHotKey", this, &TWindowScript::TagHotKeyFunction);
  BindScriptFunction(L, "_SetBitmap", this, &TWindowScript::SetBitmap);
  BindScriptFunction(L, "SetPosition", this, &TWindowScript::SetPosition);
  BindRawScriptFunction(L, "SetCommand", this, &TWindowScript::SetCommand);
  BindRawScriptFunction(L, "StripKeyFromLabel", this, &TWindowScript::StripKeyFromLabelFunction);
  BindScriptFunction(L, "SetWindowName", this, &TWindowScript::SetWindowName);
  BindScriptFunction(L, "FillRect", this, &TWindowScript::FillRect);
  BindScriptFunction(L, "GetTimer", &GetTimer);
  BindScriptFunction(L, "GetConfig", &GetConfig);
  BindScriptFunction(L, "IsEnabled", &GetSettingBool);
  BindScriptFunction(L, "DoSelectLayer", this, &TWindowScript::DoSelectLayer);
  BindScriptFunction(L, "EnableWindow", this, &TWindowScript::EnableWindow);
  BindScriptFunction(L, "GetButtonToggleState", this, &TWindowScript::GetButtonToggleState);
  BindScriptFunction(L, "SetButtonToggleState", this, &TWindowScript::SetButtonToggleState);
  BindScriptFunction(L, "PopWindow", this, &TWindowScript::PopWindowFunction);
  BindScriptFunction(L, "RealSetFocus", this, &TWindowScript::RealSetFocus);
  BindScriptFunction(L, "StringToClipboard", &StringToClipboard);
  BindScriptFunction(L, "UpdateWindow", this, &TWindowScript::UpdateWindow);
  BindScriptFunction(L, "PushModal", this, &TWindowScript::PushModal);
  BindScriptFunction(L, "ClearModalChildren", this, &TWindowScript::ClearModalChildren);
  BindScriptFunction(L, "GetWindowDepth", this, &TWindowScript::GetWindowDepth);
  BindScriptFunction(L, "DoPopModal", this, &TWindowScript::DoPopModal);
  BindRawScriptFunction(L, "HandleGetMessage", this, &TWindowScript::HandleGetMessage);
  BindRawScriptFunction(L, "GenericCreate", this, &TWindowScript::GenericCreate);
  BindScriptFunction(L, "CreateNamedMessage", &CreateNamedMessage);
  BindScriptFunction(L, "CreateCloseMessage", this, &TWindowScript::CreateCloseMessage);
  BindRawScriptFunction(L, "PostMessage", this, &TWindowScript::PostMessage);
  BindRawScriptFunction(L, "PostMessageToParent", this, &TWindowScript::PostMessageToParent);
  BindScriptFunction(L, "_GetString", &GetLocalisedString);
  BindScriptFunction(L, "StartMovie", this, &TWindowScript::StartMovie);
  BindScriptFunction(L, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
  BindScriptFunction(L, "StopMovie", this, &TWindowScript::StopMovie);
  BindScriptFunction(L, "ImageLoaded", this, &TWindowScript::ImageLoaded);
  BindScriptFunction(L, "DestroyWindow", this, &TWindowScript::DestroyWindowFunction);
  BindScriptFunction(L, "DoFitToChildren", this, &TWindowScript::DoFitToChildren);
}

TWindow* TWindowScript::FindUnderTopModal(const TString& name) const {
  TModalWindow* top = TopModal();
  return top ? top->FindChild(name, -1) : nullptr;
}

// Searches the top modal first, then each ancestor in turn, so the nearest match wins: if the top
// modal and its parent both hold an "ok", the top modal's is returned.
TWindow* TWindowScript::FindFromTopModalUp(const TString& name) const {
  for (TWindow* w = TopModal(); w; w = w->GetParent()) {
    if (TWindow* found = w->FindChild(name, -1)) return found;
  }
  return nullptr;
}

void TWindowScript::PostCreate(TLuaTable* table, const TString&) {
  TWindow* current = GetCurrentWindow();
  if (!current) return;
  // The style is a stack object viewing the script's table, so the pointer handed to PostInit is
  // good only for the duration of that call.
  TWindowStyle style(table);
  current->PostInit(&style);
}

// Problems come back as label text, not as a script error: asking for "title" when no such window
// exists gives "title_is_not_found". Only the lack of a top modal gives an empty string.
TString TWindowScript::GetLabel(const TString& name) {
  if (!TopModal()) return TString();
  TWindow* window = FindUnderTopModal(name);
  if (!window) return name + "_is_not_found";
  if (window->IsKindOf(TText::GetFactory())) return static_cast<TText*>(window)->GetLabel();
  if (TButton* button = TButton::Cast(window)) return button->GetLabel();
  return name + "_is_not_a_TText_window_or_TButton";
}

// An empty hotkey is ignored. The button is recorded by name and is not looked up here.
void TWindowScript::RegisterHotkey(const TString& hotkey, const TString& button_name) {
  TModalWindow* top = TopModal();
  if (!hotkey.IsEmpty() && top) top->SetHotKey(hotkey, button_name);
}

// Handles the same two kinds of window as GetLabel, but a missing window or one of another kind is
// passed over silently.
void TWindowScript::SetLabel(const TString& name, const TString& text) {
  TWindow* window = FindUnderTopModal(name);
  if (window && window->IsKindOf(TText::GetFactory())) {
    static_cast<TText*>(window)->SetLabel(text);
  } else if (TButton* button = TButton::Cast(window)) {
    button->SetLabel(text);
  }
}

// The third argument is accepted and ignored. The member's longer name matters: a member called
// TagHotKey would hide the free function called here.
TString TWindowScript::TagHotKeyFunction(const TString& hotkey, const TString& label, const TString&) {
  return TagHotKey(hotkey, label);
}

void TWindowScript::SetBitmap(const TString& name, const TString& file, float scale) {
  TWindow* window = FindUnderTopModal(name);
  // The kind must be checked before the static_cast, which verifies nothing itself. The texture is
  // fetched only once an image window has been found.
  if (window && window->IsKindOf(TImage::GetFactory())) {
    static_cast<TImage*>(window)->SetImage(TTexture::Get(file, 0), scale);
  }
}

// Script numbers are clamped to integers first, so 10.9 becomes 10. Each coordinate is then
// aligned together with the window's size along the same axis, and the move comes last; the size
// is left alone.
void TWindowScript::SetPosition(const TString& name, double x, double y) {
  TWindow* window = FindUnderTopModal(name);
  if (!window) return;
  int32_t left = ClampToInt32(x);
  int32_t top = ClampToInt32(y);
  int32_t width = window->GetWidth();
  int32_t height = window->GetHeight();
  window->AlignCoordinate(left, width, TAxis::kHorizontal, false, false, false);
  window->AlignCoordinate(top, height, TAxis::kVertical, false, false, false);
  window->SetPosition(left, top);
}

int TWindowScript::SetCommand(lua_State* L) {
  TButton* button = TButton::Cast(FindUnderTopModal(LuaToTString(L, 1)));
  if (!button) return 0;
  // TLuaFunction takes the value on top of the stack, so the stack is cut to exactly two entries
  // to put the command there. Further arguments are dropped, and a missing command becomes nil.
  // The new action owns the function handle.
  lua_settop(L, 2);
  button->SetAction(new TButton::LuaAction(std::make_unique<TLuaFunction>(L)));
  return 0;
}

// Gives the script two results, the label first and then the key, in the order they are pushed.
int TWindowScript::StripKeyFromLabelFunction(lua_State* L) {
  const TLabelAndKey stripped = StripKeyFromLabel(LuaToTString(L, 1));
  LuaPushString(L, stripped.label);
  LuaPushString(L, stripped.key);
  return 2;
}

void TWindowScript::SetWindowName(const TString& name) {
  if (TWindow* current = GetCurrentWindow()) current->SetName(name);
}

// Both tables are read by position, entries 1 to 4, with 0 for a missing one; a colour given as
// three numbers therefore gets 0 as its fourth component.
void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* colour) {
  TWindowManager* manager = GetWindowManager();
  TModalWindow* root = manager ? manager->GetRootWindow() : nullptr;
  if (!root) return;
  TRect area{ClampToInt32(rect->GetNumberAt(1, 0)), ClampToInt32(rect->GetNumberAt(2, 0)),
             ClampToInt32(rect->GetNumberAt(3, 0)), ClampToInt32(rect->GetNumberAt(4, 0))};
  // The area is cut to the root window's rectangle before use, and the same area serves as clip
  // and fill. The clip pushed below must be popped again, or it would stay in force for later
  // drawing.
  area = IntersectRects(area, root->GetRect());
  const TVec4 rgba(static_cast<float>(colour->GetNumberAt(1, 0)), static_cast<float>(colour->GetNumberAt(2, 0)),
                   static_cast<float>(colour->GetNumberAt(3, 0)), static_cast<float>(colour->GetNumberAt(4, 0)));
  TRenderer* renderer = TRenderer::Instance();
  renderer->PushClipRect(area);
  renderer->FillRect(area, rgba, nullptr);
  renderer->PopClipRect();
}

void TWindowScript::DoSelectLayer(int layer) {
  TWindow* current = GetCurrentWindow();
  if (current && current->IsKindOf(TLayeredWindow::GetFactory())) {
    static_cast<TLayeredWindow*>(current)->SelectLayer(layer);
  }
}

// Controls whether the window is shown, through the kWindowShown flag, and can reach windows in
// the top modal's ancestors. False means that no window of that name was found, not that the
// window is now off.
bool TWindowScript::EnableWindow(const TString& name, bool on) {
  TWindow* found = FindFromTopModalUp(name);
  if (!found) return false;
  // Only the kWindowShown bit changes; the other flags keep their values.
  found->SetFlags(on ? found->GetFlags() | kWindowShown : found->GetFlags() & ~uint32_t{kWindowShown});
  // A button being hidden is told that the mouse has left, wherever the mouse is. Showing a button
  // sends it nothing.
  if (TButton* button = TButton::Cast(found); button && !on) button->OnMouseLeave();
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
  return true;
}

// Only the nearest window of that name is considered. False can mean an untoggled button, no such
// window, or a window that is not a button.
bool TWindowScript::GetButtonToggleState(const TString& name) {
  TButton* button = TButton::Cast(FindFromTopModalUp(name));
  return button && button->IsToggledOn();
}

// Unlike the getter, this does not stop at the first match: the state is set on the button found
// at each level from the top modal up to the last ancestor.
void TWindowScript::SetButtonToggleState(const TString& name, bool on) {
  for (TWindow* w = TopModal(); w; w = w->GetParent()) {
    if (TButton* button = TButton::Cast(w->FindChild(name, -1))) button->SetToggleState(on);
  }
}

void TWindowScript::PopWindowFunction() { PopWindow(); }

// Searches below the current window, not the top modal. When nothing is found, the manager is
// still called, with a null window.
void TWindowScript::RealSetFocus(const TString& name) {
  TWindow* current = GetCurrentWindow();
  TWindow* found = current ? current->FindChild(name, -1) : nullptr;
  if (TWindowManager* manager = GetWindowManager()) manager->SetFocus(found);
}

void TWindowScript::UpdateWindow() {
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}

// The window is named before it is pushed and handed to the manager, and is used once more
// afterwards for its id string. With no manager, nothing is created and the result is empty.
TString TWindowScript::PushModal(const TString& name) {
  TWindowManager* manager = GetWindowManager();
  if (!manager) return TString();
  auto* modal = new TModalWindow();
  modal->SetName(name);
  manager->PushModal(modal);
  return modal->GetIdString();
}

// Empties the top modal for refilling but does not pop it: its children and tasks go, and its size
// and position return to 0.
void TWindowScript::ClearModalChildren() {
  TModalWindow* top = TopModal();
  if (!top) return;
  // Queued, not deleted: the command of a button of this very dialog may be
  // what called it, and it is still running.
  top->DeleteChildren();
  top->ClearTasks();
  top->SetSize(0, 0);
  top->SetPosition(0, 0);
}

// Counts the top modal itself: one with two ancestors gives 3, and no modal gives 0.
int TWindowScript::GetWindowDepth() {
  int depth = 0;
  for (TWindow* w = TopModal(); w; w = w->GetParent()) ++depth;
  return depth;
}

void TWindowScript::DoPopModal(const TString& name) {
  if (TWindowManager* manager = GetWindowManager()) manager->DoPopModal(name);
}

int TWindowScript::GenericCreate(lua_State* L) {
  lua_settop(L, 1);
  // TLuaTable takes the value on top of the stack, so it is given a duplicate and the argument
  // itself stays at index 1.
  lua_pushvalue(L, 1);
  TLuaTable table(L);
  TWindowStyle style(&table);
  // "typename" is read like any other style key, so a default style can supply it when the table
  // does not. A type that is not found gives no factory, and the script receives false.
  const TWindowFactory factory = FindWindowType(style.GetString("typename", TString()));
  TWindow* window = factory ? factory() : nullptr;
  lua_pushboolean(L, window && InitAndAttach(window, style));
  return 1;
}

// The id is captured now, so the message keeps naming this window even if the current window
// changes before it is posted. With no current window the id is empty.
TMessage* TWindowScript::CreateCloseMessage() {
  TWindow* current = GetCurrentWindow();
  return new TMessage(kCloseWindow, current ? current->GetIdString() : TString());
}

void TWindowScript::PostScriptMessage(lua_State* L, bool to_parent) {
  const TMessage* message = ToScriptMessage(L, 1);
  TWindowManager* manager = GetWindowManager();
  if (!message || !manager) return;
  // The wrapper is built with the script's message on top of the stack, and it is this new wrapper
  // that is queued. Pushing only after the checks leaves the stack untouched when there is nothing
  // to post.
  lua_pushvalue(L, 1);
  auto* copy = new TLuaMessageWrapper(L, *message);
  if (to_parent) {
    TModalWindow* top = manager->GetTopModal();
    // The target is the parent of the top modal at the time of posting, or null if there is no
    // modal or it has no parent.
    copy->target = top ? top->GetParent() : nullptr;
  }
  manager->PostMessage(copy);
}

int TWindowScript::PostMessage(lua_State* L) {
  PostScriptMessage(L, false);
  return 0;
}

int TWindowScript::PostMessageToParent(lua_State* L) {
  PostScriptMessage(L, true);
  return 0;
}

// An empty name is refused before movie_ is touched, so a running movie goes on. Any other name
// ends the running movie, even if the new one then fails to play.
bool TWindowScript::StartMovie(const TString& file, bool translate, bool allow_input) {
  if (file.IsEmpty()) return false;
  // Destroys the old host before the new one is built; the assignment alone would have both alive
  // for a moment.
  movie_.reset();
  movie_ = std::make_unique<TFlashHost>(file);
  if (movie_->Play(translate, allow_input)) return true;
  movie_.reset();
  return false;
}

bool TWindowScript::IsMoviePlaying() { return movie_ && movie_->IsPlaying(); }

void TWindowScript::StopMovie() { movie_.reset(); }

// Does the same as StopMovie, but is not among the functions registered for scripts.
void TWindowScript::AbortMovie() { movie_.reset(); }

// Loads nothing: it reports whether the named image window currently holds a texture, with false
// also for a missing window or one of another kind.
bool TWindowScript::ImageLoaded(const TString& name) {
  TWindow* window = FindUnderTopModal(name);
  return window && window->IsKindOf(TImage::GetFactory()) && static_cast<TImage*>(window)->GetTexture();
}

void TWindowScript::DestroyWindowFunction(const TString& name) {
  TWindow* current = GetCurrentWindow();
  TWindow* found = current ? current->FindChild(name, -1) : nullptr;
  TWindowManager* manager = GetWindowManager();
  // Everything is checked before the window is detached, since a detached window with no manager
  // to destroy it would be left without an owner.
  if (!found || !found->GetParent() || !manager) return;
  found->GetParent()->RemoveChild(found);
  manager->DestroyWindow(found);
}

void TWindowScript::DoFitToChildren() {
  if (TWindow* current = GetCurrentWindow()) current->FitToChildren();
}
