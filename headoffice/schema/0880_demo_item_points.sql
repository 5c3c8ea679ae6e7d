-- The demo menu earns points: 1 % of what a member pays for an item (the
-- rate the demo member's first purchase earned). The gift certificate
-- earns none.
UPDATE F0200 SET IMPORT = 1
WHERE IMCMCD = '9999' AND IMBUUT = '9999' AND IMITNB IN (
    '1001', '1002', '1003', '1004', '1005', '1006', '1007', '1008', '1009', '1010',
    '2001', '2002', '2003', '2004', '2005', '2006', '2007', '2008', '2009', '2010',
    '3001', '3002', '3003', '3004', '3005', '3006', '3007', '3008', '3009', '3010', '3021',
    '4001', '4002', '4003', '4004', '4005', '4006', '4007', '4008', '4009', '4010', '5001')
  AND COALESCE(IMPORT, 0) = 0;
