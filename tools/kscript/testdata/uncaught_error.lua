-- An error nobody catches ends the run with status 1.
print("before")
local function give_up()
  error("the script gave up")
end
give_up()
print("never")
