defines = {
	start_date = "1936.1.1",
	end_date = "1948.1.1",
	economy = { max_manpower = 1000.0, base_ic = 1.5 },
	military = { land_speed = 0.25 },
}
