snd_click = 0
snd_sword_swing = 1
snd_money_received = 2
snd_wind_loop = 3
snd_horn_blow = 4
snd_unnamed_bits = 5
