-- Tuning of the computer players: the 44 numbers their decision trees
-- compare game values against. The program keeps a compiled-in copy of the
-- same values (game/ai/ai_parameters.cpp) and a test checks that the two
-- agree, so change both together. The game reads a key left out as
-- 123456792 and plays with that value; kestrane-sim --parameters refuses a
-- file that leaves a key out.
-- Money is in the game's units (a player starts with 37700); a factor is a
-- plain ratio of a price or value. Every value is chosen, not measured,
-- unless its comment gives the paired comparison that tested it (see
-- kestrane-sim --paired in the README and the notes in ai_parameters.cpp).

AIParameters =
{
  -- Jail: try for doubles while fewer than 4 districts are unowned; keep
  -- the bail with less money than 5000.
  ParInJail01 = 4,
  ParInJail02 = 5000,

  -- Taxi: ride away from the industry tax when short of 5000; from a rent
  -- above 1000 that beats the opponents' average rent.
  ParTaxi01 = 5000,
  ParTaxi02 = 1000,

  -- Read by no tree.
  ParUnowned01 = 1,

  -- Auction space: put a district up when the buying power covers this
  -- multiple of its price (tower, stadium, skyscraper, pair, Big Shot's
  -- dark blue and green).
  ParAucSp01 = 1.5,
  ParAucSp02 = 1.25,
  ParAucSp03 = 1.25,
  ParAucSp04 = 1.1,
  ParAucSp05 = 1.5,

  -- Opening bid: with more than twice the price to spend, open at half of
  -- the price (chosen; 1.5 measured no better).
  ParBid01 = 2,

  -- Deals, by bargainer (Generous, Average, Hard): the share of a wanted
  -- district's value given in return (ParOffer01 measured: 1.05 beats 1.2)...
  ParOffer01 = 1.05,
  ParOffer02 = 1,
  ParOffer03 = 0.85,
  -- ...of a rent cleared...
  ParClear01 = 1.2,
  ParClear02 = 1,
  ParClear03 = 0.9,
  -- ...of a debt (a negative balance, so the factors are negative) paid in
  -- districts...
  ParEmergency01 = -1,
  ParEmergency02 = -0.8,
  ParEmergency03 = -0.6,
  -- ...and how the partner's gain is weighed when answering an offer and a
  -- counter-offer.
  ParReceived01 = 0.8,
  ParReceived02 = 1,
  ParReceived03 = 1.2,
  ParCounter01 = 0.9,
  ParCounter02 = 1,
  ParCounter03 = 1.1,

  -- Build decision: printed beside its fixed limit of 3 industrial units.
  ParBuildType01 = 3,

  -- Negative balance: mortgage while an unmortgaged district is left
  -- (chosen; 2 measured the same).
  ParNegBal01 = 0,

  -- Reserves by risk strategy (NoRisk, LowRisk, HighRisk) and the common
  -- reserve the trees read (measured: 1000 beats 2500, see ai_parameters.cpp).
  ParBuyPow01 = 4000,
  ParBuyPow02 = 2500,
  ParBuyPow03 = 1000,
  ParBuyPow04 = 1000,

  -- District value as multiples of the price: completing the tower, the
  -- stadium, the skyscraper, a pair; the Big Shot's and the Schemer's extra.
  ParDisValue01 = 1,
  ParDisValue02 = 0.5,
  ParDisValue03 = 0.75,
  ParDisValue04 = 0.25,
  ParDisValue05 = 0.5,
  ParDisValue06 = 0.25,
  -- Amounts added for what already stands there: a railroad, the tower, a
  -- stadium, a bonus piece.
  ParDisValue07 = 500,
  ParDisValue08 = 7000,
  ParDisValue09 = 2000,
  ParDisValue10 = 500,
  -- The Eager player's and the lagging player's extra, times the price.
  ParDisValue11 = 0.1,
  ParDisValue12 = 0.2,
}
