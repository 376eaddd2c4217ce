-- The demonstration shop sends text messages: the window menu offers the text-message channel
-- manager, and the send tools find the channels it marks.
UPDATE xt_accinformation SET item_value = '1' WHERE system_code = 'msg' AND item_code = 'smsactive';
