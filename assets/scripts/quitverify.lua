-- Run when the player closes the window. Until the menus bring a
-- confirmation dialog, the game quits at once: the window manager ends the
-- application when it delivers kQuitNow.
PostMessage(CreateNamedMessage(kQuitNow, "quitverify"))
