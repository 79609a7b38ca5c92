/*
 * Turns a small XML file into the texts, links and visibility of children that a layout script has
 * supplied. The constructor binds two script functions to the window and the destructor removes
 * them, so the script cannot call into a destroyed window. Init picks the file, SetupXSell reads
 * it and stores the addresses, and LaunchGameLink later hands one of them to the platform.
 * Children are found by name, and a missing one is skipped.
 */
#include "engine/online/xsell_window.h"

#include "engine/foundation/platform.h"
#include "engine/foundation/xml_node.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"

namespace {

void RegisterXSellWindow(TWindowManager* manager) {
  manager->RegisterWindowType("XSellWindow", TXSellWindow::GetFactory());
}

// Checks the type before the cast, so a layout child of another kind under a text's name is passed
// over like a missing one.
TText* AsText(TWindow* window) {
  return window && window->IsKindOf(TText::GetFactory()) ? static_cast<TText*>(window) : nullptr;
}

}  // namespace

TString XSellLinkMarkup(int number, const TString& link_text) {
  return TString::Format(" <u><font color=\"003cff\"><a id='xsellbutton%d'>", number) + link_text +
         "</a></font></u>";
}

void InstallXSellWindowType() { SetEngineWindowTypesRegistrar(&RegisterXSellWindow); }

TXSellWindow::TXSellWindow() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "SetupXSell", this, &TXSellWindow::SetupXSell);
    bindings_.Add(L, "LaunchGameLink", this, &TXSellWindow::LaunchGameLink);
  }
}

TXSellWindow::~TXSellWindow() { bindings_.RemoveAll(); }

TWindow* TXSellWindow::Create() { return new TXSellWindow(); }

void TXSellWindow::Init(TWindowStyle* style) {
  // The current name is passed as the default, so a style without "config" keeps the standard
  // file.
  file_ = style->GetString("config", file_);
  centre_on_anchor_ = style->GetBool("autoexpand", false);
}

void TXSellWindow::SetupXSell() {
  TXmlNode document;
  document.ParseFile(file_);
  const TXmlNode* root = document.FindChild("xsell");
  int taken = 0;
  if (root) {
    for (size_t i = 0; i < root->ChildCount(); ++i) {
      const TXmlNode* game = root->ChildAt(i);
      // Elements of other names and games after the seventh are skipped. A game counts even if the
      // layout has no description for it, so its number still matches its button and link.
      if (game->GetName() != TString("gameinfo") || taken == kXSellGameLinks) continue;
      ++taken;
      if (TText* description = AsText(FindChild(TString::Format("descrip%d", taken), -1))) {
        TString text = game->GetAttribute("description");
        const TString link_text = game->GetAttribute("linktext");
        if (!link_text.IsEmpty()) text += XSellLinkMarkup(taken, link_text);
        description->SetLabel(text);
      }
      game_links_[taken - 1] = game->GetAttribute("link");
    }
    // Without a site link its button is hidden; without a root this is not reached and the button
    // stays.
    if (const TXmlNode* site = root->FindChild("sitelink")) {
      site_link_ = site->GetAttribute("link");
    } else if (TWindow* site_button = FindChild("gamesite", -1)) {
      site_button->Hide();
    }
    if (const TXmlNode* centre = root->FindChild("centertext")) {
      if (TText* text = AsText(FindChild("centertext1", -1))) text->SetLabel(centre->GetAttribute("text1"));
      if (TText* text = AsText(FindChild("centertext2", -1))) text->SetLabel(centre->GetAttribute("text2"));
    }
  }
  // Three games hide pairs 4 to 8; a file without the root leaves taken at 0 and hides all eight.
  for (int number = taken + 1; number <= kXSellPairs; ++number) {
    for (const char* format : {"descrip%d", "xsellbutton%d"}) {
      if (TWindow* child = FindChild(TString::Format(format, number), -1)) child->Hide();
    }
  }
  for (int number = 1; number <= kXSellGameLinks; ++number) {
    CentreOnCorner(FindChild(TString::Format("xsellbutton%d", number), -1));
  }
  for (const char* name : {"sitelogo", "quillmarklogo", "gamesite"}) CentreOnCorner(FindChild(name, -1));
}

// The window's centre comes to lie on its former top-left corner.
void TXSellWindow::CentreOnCorner(TWindow* window) {
  if (!window) return;
  const TRect rect = window->GetScreenRect();
  TPoint top_left{rect.left, rect.top};
  TPoint bottom_right{rect.right, rect.bottom};
  if (centre_on_anchor_ && window->GetParent()) {
    window->GetParent()->ScreenToClient(top_left);
    window->GetParent()->ScreenToClient(bottom_right);
  }
  // Integer halves truncate: a window 81 wide at x 0 moves to -40.
  window->SetPosition(top_left.x - (bottom_right.x - top_left.x) / 2, top_left.y - (bottom_right.y - top_left.y) / 2);
}

void TXSellWindow::LaunchGameLink(int number) {
  TPlatform* platform = TPlatform::Instance();
  if (!platform) return;
  if (number == 0) {
    platform->OpenURL(site_link_);
  } else if (number >= 1 && number <= kXSellGameLinks) {
    platform->OpenURL(game_links_[number - 1]);
  }
}
