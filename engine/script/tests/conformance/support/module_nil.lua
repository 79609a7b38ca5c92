-- A module that returns nothing: require gives true.
module_nil_ran = true
