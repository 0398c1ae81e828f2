icon_player = 0
icon_town = 1
icon_army = 2
icon_camp = 3
