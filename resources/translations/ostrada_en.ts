<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ActionSheetDatePicker</name>
    <message>
        <source>Done</source>
        <translation type="unfinished">Done</translation>
    </message>
</context>
<context>
    <name>BridgeDataController</name>
    <message>
        <source>The settings form</source>
        <translation>The settings form</translation>
    </message>
    <message>
        <source>The file browser</source>
        <translation>The file browser</translation>
    </message>
    <message>
        <source>it is not a list</source>
        <translation>it is not a list</translation>
    </message>
    <message>
        <source>its first entry describes no bridge</source>
        <translation>its first entry describes no bridge</translation>
    </message>
    <message>
        <source>entry %1 describes no server of a known kind</source>
        <translation>entry %1 describes no server of a known kind</translation>
    </message>
    <message>
        <source>its passwords cannot be stored encrypted</source>
        <translation>its passwords cannot be stored encrypted</translation>
    </message>
</context>
<context>
    <name>CloudDocumentStore</name>
    <message>
        <source>&quot;%1&quot; is not a document name.</source>
        <translation>&quot;%1&quot; is not a document name.</translation>
    </message>
    <message>
        <source>The document &quot;%1&quot; does not exist.</source>
        <translation>The document &quot;%1&quot; does not exist.</translation>
    </message>
</context>
<context>
    <name>CollectionViewController</name>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorPickerController</name>
    <message>
        <source>HSV</source>
        <translation>HSV</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>Hexadecimal</translation>
    </message>
</context>
<context>
    <name>DatabaseBridgeDataController</name>
    <message>
        <source>The table designer</source>
        <translation>The table designer</translation>
    </message>
    <message>
        <source>The selected object has no value to name it by.</source>
        <translation>The selected object has no value to name it by.</translation>
    </message>
</context>
<context>
    <name>GridRowAccessible</name>
    <message>
        <source>Opens what the tile leads to, as a tap on its arrow does</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Listener</name>
    <message>
        <source>The listener port %1 is not a port: set one from 1 to 65535 in the settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The build listener could not start on port %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalizedStrings</name>
    <message>
        <source>Table name is invalid.</source>
        <translation>Table name is invalid.</translation>
    </message>
    <message>
        <source>No Columns defined.</source>
        <translation>No Columns defined.</translation>
    </message>
    <message>
        <source>Preferences updated.</source>
        <translation>Preferences updated.</translation>
    </message>
    <message>
        <source>There is no query to email.</source>
        <translation>There is no query to email.</translation>
    </message>
    <message>
        <source>There is no query to save.</source>
        <translation>There is no query to save.</translation>
    </message>
    <message>
        <source>Query window is not available to show the result.Creating new query Window.</source>
        <translation>Query window is not available to show the result.Creating new query Window.</translation>
    </message>
    <message>
        <source>File already checked out.</source>
        <translation>File already checked out.</translation>
    </message>
    <message>
        <source>File not checked out.</source>
        <translation>File not checked out.</translation>
    </message>
    <message>
        <source>File checked out successfully.</source>
        <translation>File checked out successfully.</translation>
    </message>
    <message>
        <source>File checked in successfully.</source>
        <translation>File checked in successfully.</translation>
    </message>
    <message>
        <source>Undo Changes Completed.</source>
        <translation>Undo Changes Completed.</translation>
    </message>
    <message>
        <source>Item is not Locked.</source>
        <translation>Item is not Locked.</translation>
    </message>
    <message>
        <source>Operation Completed Successfully.</source>
        <translation>Operation Completed Successfully.</translation>
    </message>
    <message>
        <source>Workspace deleted successfully.</source>
        <translation>Workspace deleted successfully.</translation>
    </message>
    <message>
        <source>Workspace mapping deleted successfully.</source>
        <translation>Workspace mapping deleted successfully.</translation>
    </message>
    <message>
        <source>First create a blank solution and then add projects to it.</source>
        <translation>First create a blank solution and then add projects to it.</translation>
    </message>
    <message>
        <source>Solution Created Successfully.</source>
        <translation>Solution Created Successfully.</translation>
    </message>
    <message>
        <source>Machine state changed.</source>
        <translation>Machine state changed.</translation>
    </message>
    <message>
        <source>User Removed successfully.</source>
        <translation>User Removed successfully.</translation>
    </message>
    <message>
        <source>User Created Successfully.</source>
        <translation>User Created Successfully.</translation>
    </message>
    <message>
        <source>User added to Group.</source>
        <translation>User added to Group.</translation>
    </message>
    <message>
        <source>User removed from Group.</source>
        <translation>User removed from Group.</translation>
    </message>
    <message>
        <source>Password does not match.</source>
        <translation>Password does not match.</translation>
    </message>
    <message>
        <source>Password changed successfully.</source>
        <translation>Password changed successfully.</translation>
    </message>
    <message>
        <source>The user is already unlocked.</source>
        <translation>The user is already unlocked.</translation>
    </message>
    <message>
        <source>User Unlocked.</source>
        <translation>User Unlocked.</translation>
    </message>
    <message>
        <source>Project is  not open.</source>
        <translation>Project is  not open.</translation>
    </message>
    <message>
        <source>User state changed.</source>
        <translation>User state changed.</translation>
    </message>
    <message>
        <source>Duplicate Server.</source>
        <translation>Duplicate Server.</translation>
    </message>
    <message>
        <source>Name is invalid.</source>
        <translation>Name is invalid.</translation>
    </message>
    <message>
        <source>Server is invalid.</source>
        <translation>Server is invalid.</translation>
    </message>
    <message>
        <source>User is invalid.</source>
        <translation>User is invalid.</translation>
    </message>
    <message>
        <source>Password is invalid.</source>
        <translation>Password is invalid.</translation>
    </message>
    <message>
        <source>Port is invalid.</source>
        <translation>Port is invalid.</translation>
    </message>
    <message>
        <source>Data Source is invalid.</source>
        <translation>Data Source is invalid.</translation>
    </message>
    <message>
        <source>File already exists. Overwrite?</source>
        <translation>File already exists. Overwrite?</translation>
    </message>
    <message>
        <source>Duplicate Entry.</source>
        <translation>Duplicate Entry.</translation>
    </message>
    <message>
        <source>Machine is invalid.</source>
        <translation>Machine is invalid.</translation>
    </message>
    <message>
        <source>Domain is invalid.</source>
        <translation>Domain is invalid.</translation>
    </message>
    <message>
        <source>Bridge Server is invalid.</source>
        <translation>Bridge Server is invalid.</translation>
    </message>
    <message>
        <source>Timeout invalid.</source>
        <translation>Timeout invalid.</translation>
    </message>
    <message>
        <source>Database is invalid.</source>
        <translation>Database is invalid.</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>SSL</source>
        <translation>SSL</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Bridge Server</source>
        <translation>Bridge Server</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Data Source</source>
        <translation>Data Source</translation>
    </message>
    <message>
        <source>Windows Authentication</source>
        <translation>Windows Authentication</translation>
    </message>
    <message>
        <source>Image Theme</source>
        <translation>Image Theme</translation>
    </message>
    <message>
        <source>Tiles</source>
        <translation>Tiles</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Autofit Font</source>
        <translation>Autofit Font</translation>
    </message>
    <message>
        <source>SSL Validation</source>
        <translation>SSL Validation</translation>
    </message>
    <message>
        <source>Hide Statusbar(*)</source>
        <translation>Hide Statusbar(*)</translation>
    </message>
    <message>
        <source>Incoming Port</source>
        <translation>Incoming Port</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Save Query</source>
        <translation>Save Query</translation>
    </message>
    <message>
        <source>Open Query</source>
        <translation>Open Query</translation>
    </message>
    <message>
        <source>%@ the selected item?</source>
        <translation>%@ the selected item?</translation>
    </message>
    <message>
        <source>WorkItem type is invalid.</source>
        <translation>WorkItem type is invalid.</translation>
    </message>
    <message>
        <source>Title is invalid.</source>
        <translation>Title is invalid.</translation>
    </message>
    <message>
        <source>Description is invalid.</source>
        <translation>Description is invalid.</translation>
    </message>
    <message>
        <source>Assigned To is invalid.</source>
        <translation>Assigned To is invalid.</translation>
    </message>
    <message>
        <source>State is invalid.</source>
        <translation>State is invalid.</translation>
    </message>
    <message>
        <source>Reason is invalid.</source>
        <translation>Reason is invalid.</translation>
    </message>
    <message>
        <source>TFS Url is invalid.</source>
        <translation>TFS Url is invalid.</translation>
    </message>
    <message>
        <source>TFS Url</source>
        <translation>TFS Url</translation>
    </message>
    <message>
        <source>Test Results</source>
        <translation>Test Results</translation>
    </message>
    <message>
        <source>Create Solution Folder</source>
        <translation>Create Solution Folder</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Project Name</translation>
    </message>
    <message>
        <source>Item Name</source>
        <translation>Item Name</translation>
    </message>
    <message>
        <source>Open Solution</source>
        <translation>Open Solution</translation>
    </message>
    <message>
        <source>New Solution</source>
        <translation>New Solution</translation>
    </message>
    <message>
        <source>Add Existing Project</source>
        <translation>Add Existing Project</translation>
    </message>
    <message>
        <source>Add Existing Item</source>
        <translation>Add Existing Item</translation>
    </message>
    <message>
        <source>Open Test dll</source>
        <translation>Open Test dll</translation>
    </message>
    <message>
        <source>Select Template</source>
        <translation>Select Template</translation>
    </message>
    <message>
        <source>Select Project</source>
        <translation>Select Project</translation>
    </message>
    <message>
        <source>Select Assembly</source>
        <translation>Select Assembly</translation>
    </message>
    <message>
        <source>Open Assembly</source>
        <translation>Open Assembly</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>FirstName is invalid.</source>
        <translation>FirstName is invalid.</translation>
    </message>
    <message>
        <source>LastName is invalid.</source>
        <translation>LastName is invalid.</translation>
    </message>
    <message>
        <source>LogonName is invalid.</source>
        <translation>LogonName is invalid.</translation>
    </message>
    <message>
        <source>New Password
</source>
        <translation>New Password
</translation>
    </message>
    <message>
        <source>Retype Password</source>
        <translation>Retype Password</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>First Name</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Last Name</translation>
    </message>
    <message>
        <source>Logon Name</source>
        <translation>Logon Name</translation>
    </message>
    <message>
        <source>Add WorkItem</source>
        <translation>Add WorkItem</translation>
    </message>
    <message>
        <source>Edit WorkItem</source>
        <translation>Edit WorkItem</translation>
    </message>
    <message>
        <source>Query execution completed. Do you want to see the result?</source>
        <translation>Query execution completed. Do you want to see the result?</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Invalid Query</source>
        <translation>Invalid Query</translation>
    </message>
    <message>
        <source>feature</source>
        <translation>feature</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Bar Theme</source>
        <translation>Bar Theme</translation>
    </message>
    <message>
        <source>Add Column</source>
        <translation>Add Column</translation>
    </message>
    <message>
        <source>Edit Column</source>
        <translation>Edit Column</translation>
    </message>
    <message>
        <source>Add Table</source>
        <translation>Add Table</translation>
    </message>
    <message>
        <source>Edit Table</source>
        <translation>Edit Table</translation>
    </message>
    <message>
        <source>Undo the selected item?</source>
        <translation>Undo the selected item?</translation>
    </message>
    <message>
        <source>*Device Language</source>
        <translation>*Device Language</translation>
    </message>
    <message>
        <source>Unlock the selected item?</source>
        <translation>Unlock the selected item?</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>EMail Debug Info</source>
        <translation>EMail Debug Info</translation>
    </message>
    <message>
        <source>Charset invalid.</source>
        <translation>Charset invalid.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Mail not Configured.</source>
        <translation>Mail not Configured.</translation>
    </message>
    <message>
        <source>Please find the attached csv file.</source>
        <translation>Please find the attached csv file.</translation>
    </message>
    <message>
        <source>Delete %@?</source>
        <translation>Delete %@?</translation>
    </message>
    <message>
        <source>No Drive selected.</source>
        <translation>No Drive selected.</translation>
    </message>
    <message>
        <source>Invalid Directory.</source>
        <translation>Invalid Directory.</translation>
    </message>
    <message>
        <source>Invalid File Name.</source>
        <translation>Invalid File Name.</translation>
    </message>
    <message>
        <source>Folder already exists.</source>
        <translation>Folder already exists.</translation>
    </message>
    <message>
        <source>Please select a Row.</source>
        <translation>Please select a Row.</translation>
    </message>
    <message>
        <source>Delete Record?</source>
        <translation>Delete Record?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>No data to Email.</source>
        <translation>No data to Email.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Invalid Name.</source>
        <translation>Invalid Name.</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>First</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Equal To</source>
        <translation>Equal To</translation>
    </message>
    <message>
        <source>Not Equal To</source>
        <translation>Not Equal To</translation>
    </message>
    <message>
        <source>Greater Than</source>
        <translation>Greater Than</translation>
    </message>
    <message>
        <source>Greater Than or Equal To</source>
        <translation>Greater Than or Equal To</translation>
    </message>
    <message>
        <source>Less Than</source>
        <translation>Less Than</translation>
    </message>
    <message>
        <source>Less Than or Equal To</source>
        <translation>Less Than or Equal To</translation>
    </message>
    <message>
        <source>Contains</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Not Contains</source>
        <translation>Not Contains</translation>
    </message>
    <message>
        <source>And</source>
        <translation>And</translation>
    </message>
    <message>
        <source>Or</source>
        <translation>Or</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation>Create Folder</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Login Info</source>
        <translation>Login Info</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Sort Columns</source>
        <translation>Sort Columns</translation>
    </message>
    <message>
        <source>Make sure you have the latest Ostrada Bridge Server running.</source>
        <translation>Make sure you have the latest Ostrada Bridge Server running.</translation>
    </message>
    <message>
        <source>Folder Created.</source>
        <translation>Folder Created.</translation>
    </message>
    <message>
        <source>Please enter valid data.</source>
        <translation>Please enter valid data.</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Data has been changed or deleted by Sync.</source>
        <translation>Data has been changed or deleted by Sync.</translation>
    </message>
    <message>
        <source>Successfully Saved.</source>
        <translation>Successfully Saved.</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Operation Failed</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Yours</translation>
    </message>
    <message>
        <source>File Browser</source>
        <translation>File Browser</translation>
    </message>
    <message>
        <source>Import CSV</source>
        <translation>Import CSV</translation>
    </message>
    <message>
        <source>Tiles Theme</source>
        <translation>Tiles Theme</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>Reset Reminders</source>
        <translation>Reset Reminders</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Reminders</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation>File already exists.</translation>
    </message>
    <message>
        <source>List</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Mail CSV</source>
        <translation>Mail CSV</translation>
    </message>
    <message>
        <source>Mail PDF</source>
        <translation>Mail PDF</translation>
    </message>
    <message>
        <source>Mail XLS</source>
        <translation>Mail XLS</translation>
    </message>
    <message>
        <source>Save CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>Save XLS</source>
        <translation>Save XLS</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Unhandled exception</source>
        <translation>Unhandled exception</translation>
    </message>
    <message>
        <source>Signal %d was raised.</source>
        <translation>Signal %d was raised.</translation>
    </message>
    <message>
        <source>The application ended unexpectedly when it last ran.

Debug details follow:
%1
%2</source>
        <translation>The application ended unexpectedly when it last ran.

Debug details follow:
%1
%2</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Debug Info</source>
        <translation>Debug Info</translation>
    </message>
    <message>
        <source>The screen cannot be opened: the segue &quot;%1&quot; is not known.</source>
        <translation>The screen cannot be opened: the segue &quot;%1&quot; is not known.</translation>
    </message>
    <message>
        <source>The screen cannot be opened: &quot;%1&quot; has no navigation stack.</source>
        <translation>The screen cannot be opened: &quot;%1&quot; has no navigation stack.</translation>
    </message>
    <message>
        <source>The screen cannot be opened: the scene &quot;%1&quot; is not known.</source>
        <translation>The screen cannot be opened: the scene &quot;%1&quot; is not known.</translation>
    </message>
    <message>
        <source>The screen &quot;%1&quot; names a data controller that cannot be made: %2.</source>
        <translation>The screen &quot;%1&quot; names a data controller that cannot be made: %2.</translation>
    </message>
    <message>
        <source>The screen &quot;%1&quot; cannot build its request: %2 does not answer %3.</source>
        <translation>The screen &quot;%1&quot; cannot build its request: %2 does not answer %3.</translation>
    </message>
    <message>
        <source>The form %1 cannot be shown.</source>
        <translation>The form %1 cannot be shown.</translation>
    </message>
    <message>
        <source>The form cannot be shown outside a navigation stack.</source>
        <translation>The form cannot be shown outside a navigation stack.</translation>
    </message>
    <message>
        <source>The reply is not valid JSON (%1 at offset %2).</source>
        <translation>The reply is not valid JSON (%1 at offset %2).</translation>
    </message>
    <message>
        <source>The bridge&apos;s reply is not a JSON object.</source>
        <translation>The bridge&apos;s reply is not a JSON object.</translation>
    </message>
    <message>
        <source>The bridge reply cannot be read: %1.</source>
        <translation>The bridge reply cannot be read: %1.</translation>
    </message>
    <message>
        <source>Expected status code in (%1), got %2</source>
        <translation>Expected status code in (%1), got %2</translation>
    </message>
    <message>
        <source>Expected content type %1, got %2</source>
        <translation>Expected content type %1, got %2</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>The request timed out.</translation>
    </message>
    <message>
        <source>A synchronous bridge call cannot be made on the main thread.</source>
        <translation>A synchronous bridge call cannot be made on the main thread.</translation>
    </message>
    <message>
        <source>The data store is not available.</source>
        <translation>The data store is not available.</translation>
    </message>
    <message>
        <source>The data store &quot;%1&quot; could not be opened: %2</source>
        <translation>The data store &quot;%1&quot; could not be opened: %2</translation>
    </message>
    <message>
        <source>Reading %1 failed</source>
        <translation>Reading %1 failed</translation>
    </message>
    <message>
        <source>%1 could not be saved: %2</source>
        <translation>%1 could not be saved: %2</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>The data is not a list of records: %1</source>
        <translation>The data is not a list of records: %1</translation>
    </message>
    <message>
        <source>The string %@ is not a value guid</source>
        <translation>The string %@ is not a value guid</translation>
    </message>
    <message>
        <source>Rename Item</source>
        <translation>Rename Item</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be listed.</source>
        <translation>The folder &quot;%1&quot; cannot be listed.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be removed completely.</source>
        <translation>The folder &quot;%1&quot; could not be removed completely.</translation>
    </message>
    <message>
        <source>The text encoding of &quot;%1&quot; could not be detected.</source>
        <translation>The text encoding of &quot;%1&quot; could not be detected.</translation>
    </message>
    <message>
        <source>The bridge answered without a result.</source>
        <translation>The bridge answered without a result.</translation>
    </message>
    <message>
        <source>There are no demo servers available.</source>
        <translation>There are no demo servers available.</translation>
    </message>
    <message>
        <source>Demo Servers added.</source>
        <translation>Demo Servers added.</translation>
    </message>
    <message>
        <source>The demo servers are already there.</source>
        <translation>The demo servers are already there.</translation>
    </message>
    <message>
        <source>The demo server list cannot be used: %1</source>
        <translation>The demo server list cannot be used: %1</translation>
    </message>
    <message>
        <source>%1 is not available in this version.</source>
        <translation>%1 is not available in this version.</translation>
    </message>
    <message>
        <source>The file %1 cannot be shown: %2</source>
        <translation>The file %1 cannot be shown: %2</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>Cloud documents are not available.</source>
        <translation>Cloud documents are not available.</translation>
    </message>
    <message>
        <source>The video cannot be played: &quot;%1&quot; is not an http or https address.</source>
        <translation>The video cannot be played: &quot;%1&quot; is not an http or https address.</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>The query could not be run: %1</source>
        <translation>The query could not be run: %1</translation>
    </message>
    <message>
        <source>The bridge accepted the login but sent no token.</source>
        <translation>The bridge accepted the login but sent no token.</translation>
    </message>
    <message>
        <source>This kind of server cannot log in in this version.</source>
        <translation>This kind of server cannot log in in this version.</translation>
    </message>
    <message>
        <source>The chart has no data to show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no details to show for this part of the chart.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The chart has not been drawn, so there is nothing to send or save.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program on this computer can show &quot;%1&quot;. The file is saved in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page cannot open: the app runs as the administrator (root), and the web engine refuses to run as root inside its sandbox. Run the app as another user, or start it with QTWEBENGINE_DISABLE_SANDBOX=1 set (see the README).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ the Service?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ the Site?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ the Application Pool?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ the Computer?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suspend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recycle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User %@?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 the job?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column Name is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate Column.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column Type is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Precision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nullable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Primary Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schema</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database has no schema to choose: the table cannot be scripted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The columns of the table could not be loaded: columns cannot be added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The column table has no column &quot;%1&quot;: the column was not written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailComposeViewController</name>
    <message>
        <source>New Message</source>
        <translation>New Message</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
</context>
<context>
    <name>MailComposer</name>
    <message>
        <source>The mail program did not take the message.</source>
        <translation>The mail program did not take the message.</translation>
    </message>
</context>
<context>
    <name>MainCollectionViewController</name>
    <message>
        <source>Table</source>
        <translation type="unfinished">Table</translation>
    </message>
</context>
<context>
    <name>MySqlTableDesigner</name>
    <message>
        <source>Auto Increment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NavigationController</name>
    <message>
        <source>Back</source>
        <translation type="unfinished">Back</translation>
    </message>
</context>
<context>
    <name>PRKGenerator</name>
    <message>
        <source>A report is being prepared. Please try again when it is done.</source>
        <translation>A report is being prepared. Please try again when it is done.</translation>
    </message>
    <message>
        <source>The report template is not valid: %1</source>
        <translation>The report template is not valid: %1</translation>
    </message>
    <message>
        <source>The report could not be built: %1</source>
        <translation>The report could not be built: %1</translation>
    </message>
</context>
<context>
    <name>QueryStudioContentViewController</name>
    <message>
        <source>Query</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>Non Query</source>
        <translation>Non Query</translation>
    </message>
    <message>
        <source>Async</source>
        <translation>Async</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Execute</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>RatingPrompt</name>
    <message>
        <source>Rate %1</source>
        <translation>Rate %1</translation>
    </message>
    <message>
        <source>If you enjoy using %1, would you mind taking a moment to rate it? It won&apos;t take more than a minute. Thanks for your support!</source>
        <translation>If you enjoy using %1, would you mind taking a moment to rate it? It won&apos;t take more than a minute. Thanks for your support!</translation>
    </message>
    <message>
        <source>No, Thanks</source>
        <translation>No, Thanks</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Remind me later</translation>
    </message>
</context>
<context>
    <name>ReportController</name>
    <message>
        <source>The report template could not be read: %1</source>
        <translation>The report template could not be read: %1</translation>
    </message>
    <message>
        <source>The screen of the export was closed; nothing was saved.</source>
        <translation>The screen of the export was closed; nothing was saved.</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Clear</source>
        <translation type="unfinished">Clear</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SimplePopupViewController</name>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>SourceContentViewController</name>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SourceDataController</name>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checkin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checkout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SourceViewController</name>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is checked out and has changes that were not checked in. Discard them?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFSBridgeDataController</name>
    <message>
        <source>Queue the build?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the build?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Add</source>
        <translation type="unfinished">Add</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished">Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished">Delete</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query</source>
        <translation type="unfinished">Query</translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished">Next</translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished">Search</translation>
    </message>
    <message>
        <source>Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dependencies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>References</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished">Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished">Stop</translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished">Restart</translation>
    </message>
    <message>
        <source>Suspend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail</source>
        <translation type="unfinished">Detail</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add, Edit or Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished">Save</translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished">Open</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand or Collapse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort</source>
        <translation type="unfinished">Sort</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order</source>
        <translation type="unfinished">Order</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished">Filter</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to the Cloud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database</source>
        <translation type="unfinished">Database</translation>
    </message>
</context>
<context>
    <name>UnitTestDataController</name>
    <message>
        <source>Run All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These results hold no outcomes to chart.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisualStudioDataController</name>
    <message>
        <source>The bridge you are logged in to is not known here: log in to it again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisualStudioObjectBrowser</name>
    <message>
        <source>GAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assembly</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisualStudioReferences</name>
    <message>
        <source>Solution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assembly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisualStudioViewController</name>
    <message>
        <source>Build output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished">Open</translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished">New</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Close</translation>
    </message>
    <message>
        <source>Add Solution Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solution Explorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors</source>
        <translation type="unfinished">Errors</translation>
    </message>
    <message>
        <source>Unit Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Existing Project</source>
        <translation type="unfinished">Add Existing Project</translation>
    </message>
    <message>
        <source>Add Existing Item</source>
        <translation type="unfinished">Add Existing Item</translation>
    </message>
    <message>
        <source>Add Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build Solution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rebuild Solution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean Solution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rebuild Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A document has changes that were not saved. Discard them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The build output cannot be shown: the listener is not running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This device has no network address the Visual Studio machine can reach: the build output cannot be shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has changes that were not saved. Close it anyway?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WynWebViewController</name>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>ZuvKeyboardControls</name>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
</context>
</TS>
