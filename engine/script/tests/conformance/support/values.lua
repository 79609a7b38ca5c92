-- A chunk for dofile: returns its arguments' count and two values.
return "from file", 2
