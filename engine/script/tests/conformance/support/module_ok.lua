-- A module for the require cases: returns its table and records its name.
return {name = _REQUIREDNAME, loads = (module_ok_loads or 0) + 1}
