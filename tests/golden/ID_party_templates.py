pt_none = 0
pt_bandits = 1
pt_village_farmers = 2
pt_merchant_caravan = 3
pt_kingdom_patrol = 4
