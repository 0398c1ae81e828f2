p_main_party = 0
p_town_1 = 1
p_bandit_camp = 2
p_merchant_caravan = 3
p_temp_party = 4
p_hidden_band = 5
