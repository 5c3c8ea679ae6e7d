-- The demo cashier (login 200) sells and takes the money: besides the sales
-- right (UIYAUG) the payment commands' right (UIKAUG), so that after a
-- manager's hand-over the cashier can end a sale in cash or by card.
UPDATE F0050 SET UIKAUG = 1 WHERE UICMCD = '9999' AND UIADNB = '00000200';
