-- The demo restaurant terminal (11) prints its order rounds in the kitchen
-- and gives the table a bill after each round: kitchen printing on, the
-- default ticket layout, kitchen printer 1 on COM2, the bill with the round.
UPDATE F0000 SET PRCookery = 1, SCKMTY = '0', PROrdRcpt = 1, countbill = 1,
    PortCookery = 'COM2||||||||||||||||||||', BaudrateCookery = '9600||||||||||||||||||||'
WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID = '11';
