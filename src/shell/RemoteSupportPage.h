#pragma once
// The remote-support page of the installation (install.ini
// RemoteSupportPage) opened through the desktop's URL handler. Only an https
// address is opened: the page is where the store lets a stranger in, so it
// never goes over plain http, and nothing else is ever started with it.
// False, with a message to the staff, when there is no such address.
bool OpenRemoteSupportPage();
