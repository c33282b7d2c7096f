local counts = {}
function fuzz(n)
	for i = 1, n do
		counts[#counts + 1] = string.format("%d:%s", i, string.rep("x", i))
	end
	table.sort(counts)
	return #counts
end
