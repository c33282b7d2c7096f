local ok, message = pcall(require, "missing_module")
local chunk = load("return 1 + 1")
defines = { value = chunk and chunk() or 0, ok = ok }
