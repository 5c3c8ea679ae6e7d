-- The last member number given per company (F0190 group 'AD', year '0000'):
-- the demo member holds 00000001. Member grades are the common codes of
-- group '16'.
INSERT INTO F0190 (BNCMCD, BNBARGR, BNYEAR, BNNUMB) VALUES ('9999', 'AD', '0000', 1)
ON CONFLICT (BNCMCD, BNBARGR, BNYEAR) DO NOTHING;
