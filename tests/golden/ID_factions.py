fac_no_faction = 0
fac_commoners = 1
fac_outlaws = 2
fac_merchants = 3
fac_kingdom_1 = 4
fac_player_faction = 5
