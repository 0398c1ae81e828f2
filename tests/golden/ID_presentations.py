prsnt_game_credits = 0
prsnt_banner_selection = 1
prsnt_battle_hud = 2
