pfx_default = 0
pfx_night = 1
pfx_dusk = 2
