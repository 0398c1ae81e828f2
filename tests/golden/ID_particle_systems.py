psys_torch_fire = 0
psys_torch_smoke = 1
psys_game_rain = 2
psys_dust_cloud = 3
