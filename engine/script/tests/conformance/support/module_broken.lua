-- A module that does not compile.
return {
