# Build-time settings of the game; the desktop host's flags override them.
set(CRADLEKIN_PACKAGE_ID "com.Tollberry.Cradlekin" CACHE STRING "The app's store package id")
set(CRADLEKIN_SISTER_APP_URL "https://play.google.com/store/apps/details?id=com.Tollberry.CradlekinFriends" CACHE STRING "Web store page of the sister app")
set(CRADLEKIN_PRIVACY_URL "https://tollberry.example/privacy.html" CACHE STRING "Privacy-policy page")
set(CRADLEKIN_PROMO_BANNER_URL "" CACHE STRING "Big-banner promotion request address (empty: none)")
set(CRADLEKIN_PROMO_MOREAPPS_URL "" CACHE STRING "More-apps promotion request address (empty: none)")
set(CRADLEKIN_HOST_CLASS "org/tollberry/cradlekin/AppActivity" CACHE STRING "Java class path of the host activity")
