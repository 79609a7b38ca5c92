#pragma once
// TXSellWindow: the cross-promotion window (window type "XSellWindow"). It
// reads a small XML file ("xsell/xsell.xml" unless its style names another
// as "config"), fills up to seven game descriptions with underlined links,
// the site link and two centre texts into the children its layout script
// supplies, centres its buttons and logos on where they were laid out, and
// opens the chosen web page when the layout asks.
//
// The file:
//   <xsell>
//     <gameinfo description="..." linktext="..." link="https://..."/>  (up to seven)
//     <sitelink link="https://..."/>
//     <centertext text1="..." text2="..."/>
//   </xsell>
//
// The window type is registered whenever a window manager gets its script,
// once InstallXSellWindowType has run (the program does before the engine
// starts).
#include "engine/foundation/tstring.h"
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"

inline constexpr int kXSellGameLinks = 7;
// Description and button pairs the layout may hold.
inline constexpr int kXSellPairs = 8;
inline constexpr const char* kXSellDefaultFile = "xsell/xsell.xml";

class TXSellWindow : public TWindow {
 public:
  TXSellWindow();
  ~TXSellWindow() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TXSellWindow"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  // Reads "config" and "autoexpand" only: no name, and the placement waits
  // for PostInit.
  void Init(TWindowStyle* style) override;

  // [Script functions]
  void SetupXSell();
  // 0 the site link, 1 to 7 the game links; other numbers open nothing.
  void LaunchGameLink(int number);

  const TString& GetFile() const { return file_; }
  bool CentresOnAnchor() const { return centre_on_anchor_; }

 private:
  void CentreOnCorner(TWindow* window);

  TString game_links_[kXSellGameLinks];
  TString site_link_;
  TString file_ = kXSellDefaultFile;
  // Each moved window's corners are taken in its parent's coordinates
  // rather than the screen's.
  bool centre_on_anchor_ = false;
  TScriptBindings bindings_;
};

// The link markup that follows a game's description: an underlined,
// coloured link that presses "xsellbutton<number>".
TString XSellLinkMarkup(int number, const TString& link_text);

// Makes every window manager register "XSellWindow" when it gets a script.
void InstallXSellWindowType();
