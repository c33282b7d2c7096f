name = "Sample Mod"
path = "mod/sample_mod"
dependencies = { "Sample Pack" }
replace_path = "events"
user_dir = "sample_mod"
